/*
 * Hashes with OpenSSL's EVP MD5 digest, fetched once from the library context and shared by all
 * hashes. Each Hash owns one EVP_MD_CTX; the first value() call finishes the digest and caches the
 * result, later calls return the cache, and update() is refused from then on.
 */
#include "platform/crypto/hash.h"

#include <openssl/evp.h>

#include "platform/crypto/library_context.h"

namespace platform::crypto {
namespace {

EVP_MD* md5Digest() {
    // Fetched once on first use; a failed fetch stays null, so create keeps failing for the rest
    // of the process.
    static EVP_MD* digest = EVP_MD_fetch(libraryContext(), "MD5", nullptr);
    return digest;
}

}  // namespace

std::unique_ptr<Hash> Hash::create(AlgorithmId algorithm) {
    if (algorithm != CALG_MD5 || !md5Digest()) return nullptr;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) return nullptr;
    // The Hash owns the context before initialization, so its destructor frees the context when
    // init fails.
    std::unique_ptr<Hash> hash(new Hash(context));
    if (EVP_DigestInit_ex2(context, md5Digest(), nullptr) <= 0) return nullptr;
    return hash;
}

Hash::~Hash() { EVP_MD_CTX_free(context_); }

bool Hash::update(const uint8_t* data, size_t length) {
    return !finished_ && EVP_DigestUpdate(context_, data, length) > 0;
}

// Valid before finishing, since it reads the digest's size: 16 for MD5.
uint32_t Hash::size() const { return uint32_t(EVP_MD_CTX_get_size(context_)); }

bool Hash::value(std::vector<uint8_t>& out) {
    if (!finished_) {
        unsigned int length = 0;
        // The buffer takes the largest digest and is trimmed to the length the digest reports.
        value_.assign(EVP_MAX_MD_SIZE, 0);
        if (EVP_DigestFinal_ex(context_, value_.data(), &length) <= 0) return false;
        value_.resize(length);
        finished_ = true;
    }
    out = value_;
    return true;
}

}  // namespace platform::crypto
