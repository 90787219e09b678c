/*
 * Wraps one crypto context on a named key container and uses it to encrypt and decrypt streams
 * with RC4 session keys. The constructor opens the container, creates it when that fails, and
 * deletes and recreates it as a last resort. A session key travels with its data as a simple blob
 * wrapped by the container's key-exchange key. EncryptStream writes a 4-byte little-endian blob
 * length, the blob, then the ciphertext. DecryptStream reads the same layout back, so a file
 * written with one container's exchange key decrypts only where that key is available.
 */
#include "support/crypto_provider.h"

namespace crypto = platform::crypto;

namespace {

// Both directions read the input in pieces of this size; the last piece is shorter or empty.
constexpr size_t kChunkSize = 1024;
// A simple blob of the largest key-exchange key (16384 bits) is 2060 bytes; a length field
// beyond this bound is not a blob.
constexpr uint32_t kMaxBlobSize = 4096;

}  // namespace

CryptoProvider::CryptoProvider(const char* container, bool machineKeySet) {
    // The machine flag is merged into all four attempts, so every call addresses the same key
    // store.
    uint32_t base = machineKeySet ? crypto::CRYPT_MACHINE_KEYSET : 0;
    // Opening an existing key set comes first; creating one is tried only when opening fails.
    if (SUCCEEDED(crypto::Context::acquire(container, base, context_))) return;
    if (SUCCEEDED(crypto::Context::acquire(container, base | crypto::CRYPT_NEWKEYSET, context_)))
        return;
    // A key set that cannot be opened is replaced. Its store is its owner's alone, as every
    // key set of ours is; there is no access list to widen.
    crypto::Context::acquire(container, base | crypto::CRYPT_DELETEKEYSET, context_);
    // No result is checked here; later methods test whether context_ is set.
    crypto::Context::acquire(container, base | crypto::CRYPT_NEWKEYSET, context_);
}

CryptoProvider::CryptoProvider(const char* container) : CryptoProvider(container, false) {}

// The decryption paths pass exportable as false, so keys unwrapped from blobs cannot be exported
// again.
KeyHandle CryptoProvider::ImportKey(const uint8_t* blob, uint32_t length, bool exportable) {
    std::unique_ptr<crypto::Key> key;
    if (!context_ ||
        FAILED(context_->importKey(blob, length, exportable ? crypto::CRYPT_EXPORTABLE : 0, key)))
        return nullptr;
    return KeyHandle(std::move(key));
}

// A key stored through SetExchangeKey wins; a key fetched or generated here is not cached, so each
// call asks the context again.
KeyHandle CryptoProvider::GetExchangeKey(bool exportable) {
    if (exchangeKey_) return exchangeKey_;
    if (!context_) return nullptr;
    std::unique_ptr<crypto::Key> key;
    HRESULT hr = context_->getUserKey(crypto::AT_KEYEXCHANGE, key);
    // Only the "no key" result leads to generating one; any other failure returns null.
    if (hr == crypto::NTE_NO_KEY)
        hr = context_->generateKey(crypto::AT_KEYEXCHANGE,
                                   exportable ? crypto::CRYPT_EXPORTABLE : 0, key);
    return SUCCEEDED(hr) ? KeyHandle(std::move(key)) : nullptr;
}

KeyHandle CryptoProvider::NewSessionKey() {
    std::unique_ptr<crypto::Key> key;
    if (!context_ || FAILED(context_->generateKey(crypto::CALG_RC4, crypto::CRYPT_EXPORTABLE, key)))
        return nullptr;
    return KeyHandle(std::move(key));
}

// The exchange key is asked for as exportable, which matters only when this call generates it.
bool CryptoProvider::ExportKey(KeyHandle& sessionKey, std::vector<uint8_t>& blob) {
    if (!sessionKey) sessionKey = NewSessionKey();
    if (!sessionKey) return false;
    KeyHandle exchangeKey = GetExchangeKey(true);
    return exchangeKey &&
           SUCCEEDED(context_->exportKey(*sessionKey, exchangeKey.get(), crypto::SIMPLEBLOB, blob));
}

bool CryptoProvider::EncryptStream(std::istream& input, std::ostream& output) {
    KeyHandle sessionKey;
    std::vector<uint8_t> blob;
    if (!ExportKey(sessionKey, blob)) return false;
    uint32_t length = uint32_t(blob.size());
    // Little-endian byte order, for example a length of 140 becomes 8C 00 00 00; DecryptStream
    // reassembles it the same way.
    uint8_t lengthBytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                              uint8_t(length >> 24)};
    output.write(reinterpret_cast<const char*>(lengthBytes), 4);
    output.write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
    char buffer[kChunkSize];
    bool ok = true;
    // The loop runs at least once, so even empty input gets a final call. read sets eof only on a
    // short read. A 2048-byte input therefore reads 1024 and 1024 without eof, then 0 bytes with
    // eof, and that last call carries the final flag.
    do {
        input.read(buffer, kChunkSize);
        size_t count = size_t(input.gcount());
        ok = sessionKey->encrypt(input.eof(), reinterpret_cast<uint8_t*>(buffer), count);
        output.write(buffer, std::streamsize(count));
    } while (ok && !input.eof());
    // A write that did not reach the file would leave a settings file that reads as garbage.
    return ok && output.good();
}

bool CryptoProvider::DecryptStream(std::istream& input, std::ostream& output) {
    uint8_t lengthBytes[4];
    if (!input.read(reinterpret_cast<char*>(lengthBytes), 4)) return false;
    uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                      uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
    // The bound is checked before allocating, so a damaged length field cannot ask for up to 4
    // GiB.
    if (length > kMaxBlobSize) return false;
    std::vector<uint8_t> blob(length);
    // A short blob makes read fail, and the stream then reports false.
    if (!input.read(reinterpret_cast<char*>(blob.data()), length)) return false;
    // The simple blob unwraps only with the exchange key of the container this provider opened.
    KeyHandle sessionKey = ImportKey(blob.data(), length, false);
    if (!sessionKey) return false;
    char buffer[kChunkSize];
    bool ok = true;
    do {
        input.read(buffer, kChunkSize);
        size_t count = size_t(input.gcount());
        ok = sessionKey->decrypt(input.eof(), reinterpret_cast<uint8_t*>(buffer), count);
        output.write(buffer, std::streamsize(count));
    } while (ok && !input.eof());
    return ok;
}
