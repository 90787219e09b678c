/*
 * Implements the provider context: acquiring a container through KeyStore, reading or generating
 * the container's RSA exchange key, making RC4 session keys, and moving keys in and out as blobs.
 * Session keys travel as SIMPLEBLOBs: wrapSessionKey RSA-encrypts the key bytes and stores them
 * reversed, and unwrapSessionKey reverses them and decrypts. A private RSA key imported into a
 * context is kept in importedExchangeKey_ and is used ahead of the stored exchange key whenever a
 * SIMPLEBLOB is unwrapped. The stored key is read from the container again on each request, so no
 * key state from the store is cached in the context.
 */
#include "platform/crypto/context.h"

#include "platform/crypto/key_blob.h"

namespace platform::crypto {
namespace {

// Null both when the blob does not parse and when RsaKey::fromParts rejects the parts;
// Key::exchange turns a null key into a null Key, which getUserKey reports as
// NTE_KEYSET_ENTRY_BAD.
std::unique_ptr<RsaKey> rsaFromBlob(const std::vector<uint8_t>& blob) {
    RsaKeyParts parts;
    if (FAILED(parseRsaKeyBlob(blob.data(), blob.size(), parts))) return nullptr;
    return RsaKey::fromParts(parts);
}

}  // namespace

HRESULT wrapSessionKey(const Key& session, const RsaKey& wrapKey, std::vector<uint8_t>& blob) {
    // Only RC4 session keys can be wrapped; an exchange key carries CALG_RSA_KEYX and is refused.
    if (session.algorithm() != CALG_RC4) return NTE_BAD_TYPE;
    std::vector<uint8_t> block;
    if (!wrapKey.encrypt(session.sessionBytes(), block)) return NTE_BAD_LEN;
    SimpleBlob simple;
    simple.keyAlgorithm = session.algorithm();
    simple.wrapAlgorithm = CALG_RSA_KEYX;
    // SimpleBlob keeps the wrapped key little-endian, so the encrypted block is stored reversed;
    // unwrapSessionKey reverses it back before decrypting, and the two steps must change together.
    simple.wrappedKey.assign(block.rbegin(), block.rend());
    blob = buildSimpleBlob(simple);
    return S_OK;
}

HRESULT unwrapSessionKey(const uint8_t* blob, size_t length, const RsaKey& unwrapKey,
                         bool exportable, std::unique_ptr<Key>& out) {
    SimpleBlob simple;
    if (HRESULT hr = parseSimpleBlob(blob, length, simple); FAILED(hr)) return hr;
    // Both algorithms are checked before any decryption, so a blob of another kind costs no RSA
    // work.
    if (simple.keyAlgorithm != CALG_RC4) return NTE_BAD_ALGID;
    if (simple.wrapAlgorithm != CALG_RSA_KEYX) return NTE_BAD_ALGID;
    std::vector<uint8_t> block(simple.wrappedKey.rbegin(), simple.wrappedKey.rend());
    std::vector<uint8_t> keyBytes;
    if (!unwrapKey.decrypt(block, keyBytes)) return NTE_BAD_DATA;
    // Key::session accepts only 5 to 16 bytes, so a decrypted key of, say, 20 bytes yields null
    // and NTE_BAD_DATA.
    out = Key::session(simple.keyAlgorithm, std::move(keyBytes), exportable);
    return out ? S_OK : NTE_BAD_DATA;
}

HRESULT Context::acquire(const std::string& container, uint32_t flags,
                         std::unique_ptr<Context>& out) {
    // Reset first, so a failing call never leaves a context from an earlier call in `out`.
    out.reset();
    constexpr uint32_t kKnown = CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET | CRYPT_MACHINE_KEYSET;
    // Unknown bits are refused, and so is creating and deleting at once: flags 0x18 give
    // NTE_BAD_FLAGS.
    if ((flags & ~kKnown) != 0 || ((flags & CRYPT_NEWKEYSET) && (flags & CRYPT_DELETEKEYSET)))
        return NTE_BAD_FLAGS;
    KeyStore store(flags & CRYPT_MACHINE_KEYSET);
    // Deleting returns the store's result with `out` still null, even on success.
    if (flags & CRYPT_DELETEKEYSET) return store.remove(container);
    HRESULT hr = flags & CRYPT_NEWKEYSET ? store.create(container) : store.open(container);
    if (FAILED(hr)) return hr;
    // The constructor is private, so the context is built with new here rather than through
    // make_unique.
    out.reset(new Context(container, flags & CRYPT_MACHINE_KEYSET));
    return S_OK;
}

HRESULT Context::getUserKey(uint32_t keySpec, std::unique_ptr<Key>& out) {
    if (keySpec != AT_KEYEXCHANGE) return NTE_NO_KEY;
    std::vector<uint8_t> blob;
    bool exportable = false;
    // A container that holds only its prefix gives NTE_NO_KEY here.
    if (HRESULT hr = store_.readExchangeKey(container_, blob, exportable); FAILED(hr)) return hr;
    out = Key::exchange(rsaFromBlob(blob), exportable);
    return out ? S_OK : NTE_KEYSET_ENTRY_BAD;
}

HRESULT Context::generateKey(AlgorithmId algorithmOrSpec, uint32_t flags,
                             std::unique_ptr<Key>& out) {
    bool exportable = flags & CRYPT_EXPORTABLE;
    if (algorithmOrSpec == AT_KEYEXCHANGE) {
        std::unique_ptr<RsaKey> rsa = RsaKey::generate(kExchangeKeyBits);
        if (!rsa) return NTE_FAIL;
        // The new pair is written with its private parts whatever `exportable` says; the flag is
        // stored beside it. If writing fails the pair is dropped and `out` is not set.
        HRESULT hr =
            store_.writeExchangeKey(container_, buildRsaKeyBlob(rsa->parts(), true), exportable);
        if (FAILED(hr)) return hr;
        out = Key::exchange(std::move(rsa), exportable);
        return S_OK;
    }
    // Any other value, another key spec included, is NTE_BAD_ALGID.
    if (algorithmOrSpec != CALG_RC4) return NTE_BAD_ALGID;
    out = Key::generateSession(exportable);
    return out ? S_OK : NTE_FAIL;
}

// Returns a separate RsaKey rebuilt from the parts, so the caller owns it independently of
// importedExchangeKey_ or the stored Key.
HRESULT Context::exchangeKeyForUnwrap(std::unique_ptr<RsaKey>& out) {
    if (importedExchangeKey_) {
        out = RsaKey::fromParts(importedExchangeKey_->parts());
        return out ? S_OK : NTE_FAIL;
    }
    std::unique_ptr<Key> stored;
    if (HRESULT hr = getUserKey(AT_KEYEXCHANGE, stored); FAILED(hr)) return hr;
    // `stored->rsa()` is non-null here: getUserKey succeeds only with a Key from Key::exchange,
    // which is null without an RSA key.
    out = RsaKey::fromParts(stored->rsa()->parts());
    return out ? S_OK : NTE_FAIL;
}

HRESULT Context::importKey(const uint8_t* blob, size_t length, uint32_t flags,
                           std::unique_ptr<Key>& out) {
    bool exportable = flags & CRYPT_EXPORTABLE;
    // blobType gives 0 for a blob shorter than a header, which sends it down the SIMPLEBLOB path
    // where parsing reports NTE_BAD_LEN.
    uint8_t type = blobType(blob, length);
    if (type == PUBLICKEYBLOB || type == PRIVATEKEYBLOB) {
        RsaKeyParts parts;
        if (HRESULT hr = parseRsaKeyBlob(blob, length, parts); FAILED(hr)) return hr;
        std::unique_ptr<RsaKey> rsa = RsaKey::fromParts(parts);
        if (!rsa) return NTE_BAD_DATA;
        // Only a private key becomes the context's exchange key, replacing any earlier import; a
        // second fromParts gives the context its own copy apart from the returned Key. A
        // public-only import leaves it as it was.
        if (parts.hasPrivate) importedExchangeKey_ = RsaKey::fromParts(parts);
        out = Key::exchange(std::move(rsa), exportable);
        return S_OK;
    }
    // A blob that is no RC4 key wrapped with RSA fails before any key is looked for.
    SimpleBlob simple;
    if (HRESULT hr = parseSimpleBlob(blob, length, simple); FAILED(hr)) return hr;
    if (simple.keyAlgorithm != CALG_RC4 || simple.wrapAlgorithm != CALG_RSA_KEYX)
        return NTE_BAD_ALGID;
    std::unique_ptr<RsaKey> unwrapKey;
    if (HRESULT hr = exchangeKeyForUnwrap(unwrapKey); FAILED(hr)) return hr;
    // unwrapSessionKey parses the blob again and repeats the algorithm checks on its own.
    return unwrapSessionKey(blob, length, *unwrapKey, exportable, out);
}

HRESULT Context::exportKey(const Key& key, const Key* wrapKey, uint8_t blobType,
                           std::vector<uint8_t>& out) {
    if (blobType == PUBLICKEYBLOB || blobType == PRIVATEKEYBLOB) {
        if (!key.rsa()) return NTE_BAD_TYPE;
        bool withPrivate = blobType == PRIVATEKEYBLOB;
        // A public blob may be taken from any RSA key; the private one needs an exportable key
        // that holds private parts.
        if (withPrivate && (!key.exportable() || !key.rsa()->hasPrivate()))
            return NTE_BAD_KEY_STATE;
        out = buildRsaKeyBlob(key.rsa()->parts(), withPrivate);
        return S_OK;
    }
    if (blobType != SIMPLEBLOB) return NTE_BAD_TYPE;
    if (key.algorithm() != CALG_RC4) return NTE_BAD_TYPE;
    if (!key.exportable()) return NTE_BAD_KEY_STATE;
    // Wrapping uses only the public half, so a public-only exchange key serves as `wrapKey`.
    if (!wrapKey || !wrapKey->rsa()) return NTE_NO_KEY;
    return wrapSessionKey(key, *wrapKey->rsa(), out);
}

HRESULT Context::createHash(AlgorithmId algorithm, std::unique_ptr<Hash>& out) {
    out = Hash::create(algorithm);
    return out ? S_OK : NTE_BAD_ALGID;
}

}  // namespace platform::crypto
