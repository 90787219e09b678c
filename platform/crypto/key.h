#pragma once
// A key handle: an RSA key-exchange key, or an RC4 session key that encrypts and decrypts in
// place. Each stream is one message: the cipher starts afresh after a call with `final` set.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/crypto/crypto.h"
#include "platform/crypto/rsa_key.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace platform::crypto {

// The provider's default session key: 40 bits.
constexpr size_t kDefaultSessionKeyBytes = 5;
// RC4 key lengths that session keys may have.
constexpr size_t kMinSessionKeyBytes = 5;
constexpr size_t kMaxSessionKeyBytes = 16;

class Key {
public:
    static std::unique_ptr<Key> exchange(std::unique_ptr<RsaKey> rsa, bool exportable);
    // Null for an algorithm other than RC4 or a length out of range.
    static std::unique_ptr<Key> session(AlgorithmId algorithm, std::vector<uint8_t> bytes,
                                        bool exportable);
    // A new session key of the default length from OpenSSL's random generator; null on
    // failure.
    static std::unique_ptr<Key> generateSession(bool exportable);
    ~Key();
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    AlgorithmId algorithm() const { return algorithm_; }
    bool exportable() const { return exportable_; }
    const RsaKey* rsa() const { return rsa_.get(); }
    // The session key's own bytes, without salt.
    const std::vector<uint8_t>& sessionBytes() const { return bytes_; }

    // RC4 is symmetric; both are false for an exchange key or when the cipher fails.
    bool encrypt(bool final, uint8_t* data, size_t length) { return crypt(final, data, length); }
    bool decrypt(bool final, uint8_t* data, size_t length) { return crypt(final, data, length); }

private:
    Key() = default;
    bool crypt(bool final, uint8_t* data, size_t length);
    bool startMessage();

    AlgorithmId algorithm_ = 0;
    bool exportable_ = false;
    std::unique_ptr<RsaKey> rsa_;
    std::vector<uint8_t> bytes_;
    EVP_CIPHER_CTX* cipher_ = nullptr;
    bool inMessage_ = false;
};

}  // namespace platform::crypto
