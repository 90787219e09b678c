#pragma once
// The component's crypto provider: a context on one key container, the keys made and used in
// it, and the stream encryption of encrypted files. A provider whose context could not be
// acquired fails every later operation.

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/crypto/context.h"

// Key containers in use.
inline constexpr const char* kEncryptedFileContainer = "VEXA";
inline constexpr const char* kPackageContainer = "COKQRZZP";

using KeyHandle = std::shared_ptr<platform::crypto::Key>;

class CryptoProvider {
public:
    // Acquires the container, creating it when missing and recreating it when it cannot be
    // opened. The machine key set is the machine's key store.
    CryptoProvider(const char* container, bool machineKeySet);
    // The key set of the platform's choice: on ours the operating-system version word has its
    // top bit clear, so this is the user's key set.
    explicit CryptoProvider(const char* container);
    ~CryptoProvider() = default;
    CryptoProvider(const CryptoProvider&) = delete;
    CryptoProvider& operator=(const CryptoProvider&) = delete;

    // Null when acquiring failed.
    platform::crypto::Context* Context() const { return context_.get(); }

    // A key blob imported into the context; a simple blob is unwrapped with the container's
    // key-exchange key (or a private key imported before). Null on failure.
    KeyHandle ImportKey(const uint8_t* blob, uint32_t length, bool exportable);
    // The cached key if one was stored, else the container's key-exchange key, made when the
    // container has none.
    KeyHandle GetExchangeKey(bool exportable);
    void SetExchangeKey(KeyHandle key) { exchangeKey_ = std::move(key); }
    // A new RC4 session key of the default length, exportable.
    KeyHandle NewSessionKey();
    // `sessionKey` (a new one when null, handed back through it) as a simple blob wrapped
    // with the key-exchange key.
    bool ExportKey(KeyHandle& sessionKey, std::vector<uint8_t>& blob);

    // Writes a new session key's blob length and blob, then the input RC4-encrypted in chunks
    // of 1024 bytes, the last with the final flag (a chunk of 0 bytes when the input's length
    // is a multiple of 1024).
    bool EncryptStream(std::istream& input, std::ostream& output);
    // The reverse; false on a short length or blob, a blob that does not unwrap, or a failed
    // decryption.
    bool DecryptStream(std::istream& input, std::ostream& output);

private:
    std::unique_ptr<platform::crypto::Context> context_;
    KeyHandle exchangeKey_;
};
