/*
 * Parses and builds the CryptoAPI key blobs, with one header check shared by all parsers. RSA
 * blobs must be exactly as long as their bit length implies, and their numbers are sliced out in
 * blob order; builders write every number padded to the length taken from the bit count.
 * SIMPLEBLOBs are split into the header's key algorithm, the wrapping algorithm and the remaining
 * bytes as the wrapped key, without checking that key's length.
 */
#include "platform/crypto/key_blob.h"

namespace platform::crypto {
namespace {

constexpr uint32_t kMagicPublic = 0x31415352;   // "RSA1"
constexpr uint32_t kMagicPrivate = 0x32415352;  // "RSA2"
// Magic, bit length and public exponent, four bytes each.
constexpr size_t kRsaPubKeySize = 12;
// The key lengths a provider of this kind accepts.
constexpr uint32_t kMinBits = 384;
constexpr uint32_t kMaxBits = 16384;

// Little-endian; the caller has checked that four bytes are there.
uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

void appendHeader(std::vector<uint8_t>& out, uint8_t type, AlgorithmId algorithm) {
    // The reserved bytes are always written as zero.
    out.insert(out.end(), {type, CUR_BLOB_VERSION, 0, 0});
    appendU32(out, algorithm);
}

// Bytes [offset, offset + size) of the blob; the caller has checked the length.
std::vector<uint8_t> slice(const uint8_t* blob, size_t& offset, size_t size) {
    std::vector<uint8_t> part(blob + offset, blob + offset + size);
    offset += size;
    return part;
}

void appendPadded(std::vector<uint8_t>& out, const std::vector<uint8_t>& part, size_t size) {
    // Numbers are little-endian, so zeros added at the end are high-order and keep the value; at
    // most `size` bytes of a part are written.
    for (size_t i = 0; i < size; ++i) out.push_back(i < part.size() ? part[i] : 0);
}

HRESULT checkHeader(const uint8_t* blob, size_t length, uint8_t type, AlgorithmId algorithm) {
    if (length < kBlobHeaderSize) return NTE_BAD_LEN;
    if (blob[0] != type) return NTE_BAD_TYPE;
    if (blob[1] != CUR_BLOB_VERSION) return NTE_BAD_VER;
    // An algorithm of 0 skips the check; parseSimpleBlob uses it because its header names the
    // wrapped key's algorithm.
    if (algorithm != 0 && readU32(blob + 4) != algorithm) return NTE_BAD_TYPE;
    return S_OK;
}

}  // namespace

uint8_t blobType(const uint8_t* blob, size_t length) {
    // No blob type in use is 0, so a short blob falls into each caller's error path.
    return length >= kBlobHeaderSize ? blob[0] : 0;
}

HRESULT parseRsaKeyBlob(const uint8_t* blob, size_t length, RsaKeyParts& out) {
    uint8_t type = blobType(blob, length);
    if (type != PUBLICKEYBLOB && type != PRIVATEKEYBLOB)
        return length < kBlobHeaderSize ? NTE_BAD_LEN : NTE_BAD_TYPE;
    if (HRESULT hr = checkHeader(blob, length, type, CALG_RSA_KEYX); FAILED(hr)) return hr;
    if (length < kBlobHeaderSize + kRsaPubKeySize) return NTE_BAD_LEN;
    bool isPrivate = type == PRIVATEKEYBLOB;
    const uint8_t* rsaPubKey = blob + kBlobHeaderSize;
    if (readU32(rsaPubKey) != (isPrivate ? kMagicPrivate : kMagicPublic)) return NTE_BAD_DATA;
    uint32_t bits = readU32(rsaPubKey + 4);
    // A multiple of 16 keeps the half-length fields whole bytes.
    if (bits < kMinBits || bits > kMaxBits || bits % 16 != 0) return NTE_BAD_DATA;
    size_t full = bits / 8, half = bits / 16;
    // For 512 bits: full 64, half 32; a public blob is 8 + 12 + 64 = 84 bytes, a private one 84 +
    // 5 * 32 + 64 = 308.
    size_t expected = kBlobHeaderSize + kRsaPubKeySize + full + (isPrivate ? 5 * half + full : 0);
    if (length != expected) return NTE_BAD_LEN;

    RsaKeyParts key;
    key.bits = bits;
    key.publicExponent = readU32(rsaPubKey + 8);
    // A zero public exponent is refused as bad data.
    if (key.publicExponent == 0) return NTE_BAD_DATA;
    size_t offset = kBlobHeaderSize + kRsaPubKeySize;
    key.modulus = slice(blob, offset, full);
    if (isPrivate) {
        key.hasPrivate = true;
        key.prime1 = slice(blob, offset, half);
        key.prime2 = slice(blob, offset, half);
        key.exponent1 = slice(blob, offset, half);
        key.exponent2 = slice(blob, offset, half);
        key.coefficient = slice(blob, offset, half);
        key.privateExponent = slice(blob, offset, full);
    }
    out = std::move(key);
    return S_OK;
}

std::vector<uint8_t> buildRsaKeyBlob(const RsaKeyParts& key, bool withPrivate) {
    // A private blob needs both the request and private parts; otherwise the public blob comes
    // out.
    bool isPrivate = withPrivate && key.hasPrivate;
    size_t full = key.bits / 8, half = key.bits / 16;
    std::vector<uint8_t> out;
    appendHeader(out, isPrivate ? PRIVATEKEYBLOB : PUBLICKEYBLOB, CALG_RSA_KEYX);
    appendU32(out, isPrivate ? kMagicPrivate : kMagicPublic);
    appendU32(out, key.bits);
    appendU32(out, key.publicExponent);
    appendPadded(out, key.modulus, full);
    if (isPrivate) {
        for (const auto* part :
             {&key.prime1, &key.prime2, &key.exponent1, &key.exponent2, &key.coefficient})
            appendPadded(out, *part, half);
        appendPadded(out, key.privateExponent, full);
    }
    return out;
}

HRESULT parseSimpleBlob(const uint8_t* blob, size_t length, SimpleBlob& out) {
    if (HRESULT hr = checkHeader(blob, length, SIMPLEBLOB, 0); FAILED(hr)) return hr;
    // A header, the 4-byte wrapping algorithm and at least one byte of wrapped key.
    if (length < kBlobHeaderSize + 4 + 1) return NTE_BAD_LEN;
    out.keyAlgorithm = readU32(blob + 4);
    // The key algorithm comes from the header, the wrapping algorithm from the four bytes after
    // it.
    out.wrapAlgorithm = readU32(blob + kBlobHeaderSize);
    out.wrappedKey.assign(blob + kBlobHeaderSize + 4, blob + length);
    return S_OK;
}

std::vector<uint8_t> buildSimpleBlob(const SimpleBlob& blob) {
    std::vector<uint8_t> out;
    appendHeader(out, SIMPLEBLOB, blob.keyAlgorithm);
    appendU32(out, blob.wrapAlgorithm);
    out.insert(out.end(), blob.wrappedKey.begin(), blob.wrappedKey.end());
    return out;
}

}  // namespace platform::crypto
