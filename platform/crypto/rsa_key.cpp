/*
 * Turns the numbers of a key blob into an OpenSSL RSA key and back, and runs PKCS #1 v1.5
 * encryption and decryption with it. buildKey feeds each little-endian number through an
 * OSSL_PARAM builder into EVP_PKEY_fromdata, while generate reads the numbers of a new key back
 * out with readLittleEndian at the sizes the blob layout uses. Every key and operation context is
 * made in the provider's own library context. RsaKey owns its EVP_PKEY from construction on, so
 * each failure path after that point frees the key through the destructor.
 */
#include "platform/crypto/rsa_key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "platform/crypto/library_context.h"

namespace platform::crypto {
namespace {

// Owning wrappers, so that every early return frees the context; BN_clear_free also wipes the
// number before freeing it, since it may be a private part.
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
struct BignumFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumFree>;

// A fresh operation context for each call, in the provider's library context; callers must check
// it for null.
PkeyCtx contextFor(EVP_PKEY* key) {
    return PkeyCtx(EVP_PKEY_CTX_new_from_pkey(libraryContext(), key, nullptr));
}

// The blob's numbers paired with OpenSSL's parameter names, private ones last.
struct NamedPart {
    const char* name;
    // Member pointer into RsaKeyParts, applied as parts.*part, so one table serves both building a
    // key and reading one back.
    std::vector<uint8_t> RsaKeyParts::*part;
};
// Pushed and read in this order; generate reads the first entry at bits/8 bytes and the other five
// at bits/16.
constexpr NamedPart kPrivateParts[] = {
    {OSSL_PKEY_PARAM_RSA_D, &RsaKeyParts::privateExponent},
    {OSSL_PKEY_PARAM_RSA_FACTOR1, &RsaKeyParts::prime1},
    {OSSL_PKEY_PARAM_RSA_FACTOR2, &RsaKeyParts::prime2},
    {OSSL_PKEY_PARAM_RSA_EXPONENT1, &RsaKeyParts::exponent1},
    {OSSL_PKEY_PARAM_RSA_EXPONENT2, &RsaKeyParts::exponent2},
    {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &RsaKeyParts::coefficient},
};

// BN_lebin2bn reads the bytes least significant first. The BIGNUM goes into keep even when null,
// and keep must outlive the builder's use, because OSSL_PARAM_BLD_push_BN holds the pointer until
// OSSL_PARAM_BLD_to_param copies it.
bool pushLittleEndian(OSSL_PARAM_BLD* builder, const char* name, const std::vector<uint8_t>& value,
                      std::vector<Bignum>& keep) {
    keep.emplace_back(BN_lebin2bn(value.data(), int(value.size()), nullptr));
    return keep.back() && OSSL_PARAM_BLD_push_BN(builder, name, keep.back().get());
}

// Writes the number zero-padded to exactly size bytes, least significant first. It returns false
// when the number does not fit, because BN_bn2lebinpad then returns -1. For a 1024-bit key the
// modulus takes 128 bytes and each prime 64.
bool readLittleEndian(EVP_PKEY* key, const char* name, size_t size, std::vector<uint8_t>& out) {
    BIGNUM* raw = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &raw)) return false;
    Bignum value(raw);
    out.assign(size, 0);
    return BN_bn2lebinpad(value.get(), out.data(), int(size)) == int(size);
}

EVP_PKEY* buildKey(const RsaKeyParts& parts) {
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> builder(OSSL_PARAM_BLD_new(),
                                                                            OSSL_PARAM_BLD_free);
    if (!builder) return nullptr;
    std::vector<Bignum> keep;
    std::vector<uint8_t> exponent(4);
    // The exponent as four little-endian bytes: 65537 = 0x00010001 gives 01 00 01 00.
    for (int i = 0; i < 4; ++i) exponent[i] = uint8_t(parts.publicExponent >> (8 * i));
    bool ok = pushLittleEndian(builder.get(), OSSL_PKEY_PARAM_RSA_N, parts.modulus, keep) &&
              pushLittleEndian(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent, keep);
    // Without the private flag only n and e are pushed, and the key is built as a public key only.
    if (parts.hasPrivate)
        for (const NamedPart& named : kPrivateParts)
            ok = ok && pushLittleEndian(builder.get(), named.name, parts.*named.part, keep);
    // The && short-circuits, so no further numbers are converted after the first push that fails.
    if (!ok) return nullptr;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
        OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(libraryContext(), "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key,
                          parts.hasPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) <= 0)
        return nullptr;
    return key;
}

}  // namespace

std::unique_ptr<RsaKey> RsaKey::fromParts(const RsaKeyParts& parts) {
    EVP_PKEY* key = buildKey(parts);
    if (!key) return nullptr;
    // Wrapped before the check so that the early return below frees the key.
    std::unique_ptr<RsaKey> result(new RsaKey(key, parts));
    // A private key whose numbers do not belong together would decrypt to garbage.
    if (parts.hasPrivate) {
        PkeyCtx ctx = contextFor(key);
        if (!ctx || EVP_PKEY_pairwise_check(ctx.get()) <= 0) return nullptr;
    }
    return result;
}

std::unique_ptr<RsaKey> RsaKey::generate(uint32_t bits) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(libraryContext(), "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), int(bits)) <= 0 ||
        EVP_PKEY_generate(ctx.get(), &key) <= 0)
        return nullptr;
    RsaKeyParts parts;
    parts.bits = bits;
    // No exponent is set on ctx, so the key gets OpenSSL's default of 65537; the value is recorded
    // here rather than read back.
    parts.publicExponent = 65537;
    parts.hasPrivate = true;
    bool ok = readLittleEndian(key, OSSL_PKEY_PARAM_RSA_N, bits / 8, parts.modulus);
    for (const NamedPart& named : kPrivateParts) {
        // The private exponent is read at full modulus length, and the primes, CRT exponents and
        // coefficient at half of it: a 2048-bit key gives 256 and 128 bytes.
        size_t size = named.part == &RsaKeyParts::privateExponent ? bits / 8 : bits / 16;
        ok = ok && readLittleEndian(key, named.name, size, parts.*named.part);
    }
    // Made even when a read failed, so that dropping the result frees key.
    std::unique_ptr<RsaKey> result(new RsaKey(key, std::move(parts)));
    return ok ? std::move(result) : nullptr;
}

RsaKey::~RsaKey() { EVP_PKEY_free(key_); }

bool RsaKey::encrypt(const std::vector<uint8_t>& data, std::vector<uint8_t>& block) const {
    PkeyCtx ctx = contextFor(key_);
    size_t size = 0;
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &size, data.data(), data.size()) <= 0)
        return false;
    // The first call, with a null output, only gave the size needed.
    block.assign(size, 0);
    if (EVP_PKEY_encrypt(ctx.get(), block.data(), &size, data.data(), data.size()) <= 0)
        return false;
    // OpenSSL gives the block at full modulus length; keep it so.
    block.resize(size);
    // Also false when parts.bits does not match the length of the key that OpenSSL holds.
    return size == modulusBytes();
}

bool RsaKey::decrypt(const std::vector<uint8_t>& block, std::vector<uint8_t>& data) const {
    // A public-only key cannot decrypt, and the block must be exactly modulusBytes() long: a
    // 1024-bit key takes 128 bytes, so a 127-byte block is refused before OpenSSL sees it.
    if (!parts_.hasPrivate || block.size() != modulusBytes()) return false;
    PkeyCtx ctx = contextFor(key_);
    size_t size = 0;
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(ctx.get(), nullptr, &size, block.data(), block.size()) <= 0)
        return false;
    data.assign(size, 0);
    if (EVP_PKEY_decrypt(ctx.get(), data.data(), &size, block.data(), block.size()) <= 0)
        return false;
    // The sizing call gives only an upper bound; the second call sets size to the real message
    // length, which the padding makes shorter.
    data.resize(size);
    return true;
}

}  // namespace platform::crypto
