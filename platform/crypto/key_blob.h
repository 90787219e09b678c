#pragma once
// Key blobs in the CryptoAPI layouts, byte for byte: every blob starts with the 8-byte header
// (type, version 2, two reserved bytes, algorithm), numbers are little-endian.
//   PUBLICKEYBLOB   header, "RSA1", bit length, public exponent, modulus
//   PRIVATEKEYBLOB  header, "RSA2", bit length, public exponent, modulus, prime 1, prime 2,
//                   exponent 1, exponent 2, coefficient (half length each), private exponent
//   SIMPLEBLOB      header, algorithm of the wrapping key, the wrapped key (modulus length)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/crypto/crypto.h"

namespace platform::crypto {

constexpr size_t kBlobHeaderSize = 8;

// An RSA key's numbers, little-endian as a blob holds them.
struct RsaKeyParts {
    uint32_t bits = 0;
    uint32_t publicExponent = 0;
    std::vector<uint8_t> modulus;  // bits / 8 bytes
    bool hasPrivate = false;
    // bits / 16 bytes each
    std::vector<uint8_t> prime1, prime2, exponent1, exponent2, coefficient;
    std::vector<uint8_t> privateExponent;  // bits / 8 bytes
};

struct SimpleBlob {
    AlgorithmId keyAlgorithm = 0;
    AlgorithmId wrapAlgorithm = 0;
    std::vector<uint8_t> wrappedKey;  // little-endian, as long as the wrapping key's modulus
};

// The blob type of a blob at least a header long, else 0.
uint8_t blobType(const uint8_t* blob, size_t length);

// A PUBLICKEYBLOB or PRIVATEKEYBLOB of an RSA key-exchange key. The length must be exactly the
// blob's: NTE_BAD_LEN when it is not, NTE_BAD_TYPE for another blob type or key algorithm,
// NTE_BAD_VER for another version, NTE_BAD_DATA for a wrong magic or bit length.
HRESULT parseRsaKeyBlob(const uint8_t* blob, size_t length, RsaKeyParts& out);
// The public blob, or the private blob when `withPrivate` and the parts have it.
std::vector<uint8_t> buildRsaKeyBlob(const RsaKeyParts& key, bool withPrivate);

// The same errors as parseRsaKeyBlob; the wrapped key must be at least one byte.
HRESULT parseSimpleBlob(const uint8_t* blob, size_t length, SimpleBlob& out);
std::vector<uint8_t> buildSimpleBlob(const SimpleBlob& blob);

}  // namespace platform::crypto
