/*
 * Builds key handles and runs RC4 through OpenSSL's EVP cipher. An exchange key only holds an
 * RsaKey; a session key holds its raw bytes and creates a cipher context lazily on the first crypt
 * call. inMessage_ records whether an RC4 stream is running: crypt starts one when none is, and a
 * final or failing call ends it, so the next call restarts from the key. The destructor wipes the
 * key bytes.
 */
#include "platform/crypto/key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/crypto/library_context.h"

namespace platform::crypto {
namespace {

// The base provider salts a 40-bit key with 11 zero bytes: RC4 runs on a 16-byte key.
constexpr size_t kSaltBytes = 11;

EVP_CIPHER* rc4Cipher() {
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(libraryContext(), "RC4", nullptr);
    return cipher;
}

}  // namespace

std::unique_ptr<Key> Key::exchange(std::unique_ptr<RsaKey> rsa, bool exportable) {
    if (!rsa) return nullptr;
    std::unique_ptr<Key> key(new Key);
    key->algorithm_ = CALG_RSA_KEYX;
    key->exportable_ = exportable;
    key->rsa_ = std::move(rsa);
    return key;
}

std::unique_ptr<Key> Key::session(AlgorithmId algorithm, std::vector<uint8_t> bytes,
                                  bool exportable) {
    // Four bytes or seventeen bytes give null; five through sixteen pass.
    if (algorithm != CALG_RC4 || bytes.size() < kMinSessionKeyBytes ||
        bytes.size() > kMaxSessionKeyBytes)
        return nullptr;
    std::unique_ptr<Key> key(new Key);
    key->algorithm_ = algorithm;
    key->exportable_ = exportable;
    key->bytes_ = std::move(bytes);
    return key;
}

std::unique_ptr<Key> Key::generateSession(bool exportable) {
    std::vector<uint8_t> bytes(kDefaultSessionKeyBytes);
    if (RAND_bytes_ex(libraryContext(), bytes.data(), bytes.size(), 0) <= 0) return nullptr;
    return session(CALG_RC4, std::move(bytes), exportable);
}

Key::~Key() {
    EVP_CIPHER_CTX_free(cipher_);
    // The key bytes are wiped before the vector releases them.
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

bool Key::startMessage() {
    if (!rc4Cipher()) return false;
    if (!cipher_) cipher_ = EVP_CIPHER_CTX_new();
    if (!cipher_) return false;
    // The salt goes into a copy, so bytes_ and sessionBytes() stay unsalted for export.
    std::vector<uint8_t> material = bytes_;
    // Only the 5-byte default key is salted, to 5 + 11 = 16 bytes; keys of 6 to 16 bytes are used
    // as they are.
    if (material.size() == kDefaultSessionKeyBytes)
        material.resize(material.size() + kSaltBytes, 0);
    // RC4 takes keys of varying length, so the cipher is chosen without a key, the key length set,
    // and only then the key supplied.
    bool ok = EVP_CipherInit_ex2(cipher_, rc4Cipher(), nullptr, nullptr, 1, nullptr) > 0 &&
              EVP_CIPHER_CTX_set_key_length(cipher_, int(material.size())) > 0 &&
              EVP_CipherInit_ex2(cipher_, nullptr, material.data(), nullptr, 1, nullptr) > 0;
    OPENSSL_cleanse(material.data(), material.size());
    inMessage_ = ok;
    return ok;
}

bool Key::crypt(bool final, uint8_t* data, size_t length) {
    if (algorithm_ != CALG_RC4) return false;
    if (!inMessage_ && !startMessage()) return false;
    bool ok = true;
    while (ok && length > 0) {
        // EVP_CipherUpdate takes an int length, so the data goes in chunks of at most INT_MAX:
        // INT_MAX + 10 bytes take two calls.
        int part = length > size_t(INT_MAX) ? INT_MAX : int(length);
        int written = 0;
        // RC4 is a stream cipher, so it works in place and must write exactly as many bytes as it
        // reads.
        ok = EVP_CipherUpdate(cipher_, data, &written, data, part) > 0 && written == part;
        data += part;
        length -= size_t(part);
    }
    // A failure also ends the message, so the next call restarts from the key rather than
    // continuing a broken stream.
    if (final || !ok) inMessage_ = false;
    return ok;
}

}  // namespace platform::crypto
