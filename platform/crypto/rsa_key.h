#pragma once
// An RSA key on OpenSSL, made from and turned into the numbers of a key blob. Encryption is
// PKCS #1 v1.5 (block type 2) on big-endian blocks; callers that keep little-endian blobs
// reverse the bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/crypto/key_blob.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace platform::crypto {

class RsaKey {
public:
    // Null when the numbers do not form a key.
    static std::unique_ptr<RsaKey> fromParts(const RsaKeyParts& parts);
    // A new key pair with the public exponent 65537; null on failure.
    static std::unique_ptr<RsaKey> generate(uint32_t bits);
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    const RsaKeyParts& parts() const { return parts_; }
    bool hasPrivate() const { return parts_.hasPrivate; }
    size_t modulusBytes() const { return parts_.bits / 8; }

    // Big-endian in and out. False when the data is too long or, on decryption, when the
    // block is not a well-formed type 2 block.
    bool encrypt(const std::vector<uint8_t>& data, std::vector<uint8_t>& block) const;
    bool decrypt(const std::vector<uint8_t>& block, std::vector<uint8_t>& data) const;

private:
    RsaKey(EVP_PKEY* key, RsaKeyParts parts) : key_(key), parts_(std::move(parts)) {}

    EVP_PKEY* key_;
    RsaKeyParts parts_;
};

}  // namespace platform::crypto
