#pragma once
// A hash object: data goes in by parts, the value comes out once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/crypto/crypto.h"

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace platform::crypto {

class Hash {
public:
    // MD5 only; null for another algorithm or when the digest is not available.
    static std::unique_ptr<Hash> create(AlgorithmId algorithm);
    ~Hash();
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // False once the value has been taken, as the service refuses data for a finished hash.
    bool update(const uint8_t* data, size_t length);
    uint32_t size() const;
    // The value, in the order the hash function gives its bytes; it finishes the hash.
    bool value(std::vector<uint8_t>& out);

private:
    explicit Hash(EVP_MD_CTX* context) : context_(context) {}

    EVP_MD_CTX* context_;
    bool finished_ = false;
    std::vector<uint8_t> value_;
};

}  // namespace platform::crypto
