#pragma once
// A provider context on one key container: the stand-in for "Microsoft Base Cryptographic
// Provider v1.0" of the full RSA type. Keys are RSA key-exchange pairs (512 bits when made
// here) and RC4 session keys (40 bits when made here); hashes are MD5.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/crypto.h"
#include "platform/crypto/hash.h"
#include "platform/crypto/key.h"
#include "platform/crypto/key_store.h"

namespace platform::crypto {

constexpr uint32_t kExchangeKeyBits = 512;

// A session key as a SIMPLEBLOB wrapped with the public half of `wrapKey`, and back.
HRESULT wrapSessionKey(const Key& session, const RsaKey& wrapKey, std::vector<uint8_t>& blob);
HRESULT unwrapSessionKey(const uint8_t* blob, size_t length, const RsaKey& unwrapKey,
                         bool exportable, std::unique_ptr<Key>& out);

class Context {
public:
    // Flags: CRYPT_MACHINE_KEYSET picks the machine store, else the user's. CRYPT_NEWKEYSET
    // creates the container (NTE_EXISTS when it is there); CRYPT_DELETEKEYSET deletes it and
    // gives no context. Without either the container must exist (NTE_BAD_KEYSET) and be
    // acceptable (NTE_KEYSET_ENTRY_BAD).
    static HRESULT acquire(const std::string& container, uint32_t flags,
                           std::unique_ptr<Context>& out);

    // The container's own key pair of `keySpec`; NTE_NO_KEY when it has none.
    HRESULT getUserKey(uint32_t keySpec, std::unique_ptr<Key>& out);
    // AT_KEYEXCHANGE: a new key-exchange pair, kept in the container. CALG_RC4: a new session
    // key. CRYPT_EXPORTABLE allows exporting it.
    HRESULT generateKey(AlgorithmId algorithmOrSpec, uint32_t flags, std::unique_ptr<Key>& out);
    // PUBLICKEYBLOB, PRIVATEKEYBLOB or SIMPLEBLOB. An imported private key serves this context
    // as its key-exchange key (kept in memory only, never written to the container); a
    // SIMPLEBLOB is unwrapped with this context's key-exchange key.
    HRESULT importKey(const uint8_t* blob, size_t length, uint32_t flags,
                      std::unique_ptr<Key>& out);
    // SIMPLEBLOB: `key` (an exportable session key) wrapped with `wrapKey`'s public half.
    // PUBLICKEYBLOB, PRIVATEKEYBLOB: the exchange key `key` (the private one if exportable).
    HRESULT exportKey(const Key& key, const Key* wrapKey, uint8_t blobType,
                      std::vector<uint8_t>& out);
    HRESULT createHash(AlgorithmId algorithm, std::unique_ptr<Hash>& out);

    const std::string& container() const { return container_; }

private:
    Context(std::string container, bool machine)
        : container_(std::move(container)), store_(machine) {}
    HRESULT exchangeKeyForUnwrap(std::unique_ptr<RsaKey>& out);

    std::string container_;
    KeyStore store_;
    std::unique_ptr<RsaKey> importedExchangeKey_;
};

}  // namespace platform::crypto
