// Key containers, key making, the blob formats and their import.

#include "platform/crypto/context.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/crypto/key_blob.h"
#include "platform/crypto/tests/crypto_test_support.h"

namespace platform::crypto {
namespace {

using testing::exampleOneKey;
using testing::fromHex;
using testing::toHex;

// Each test gets a new fixture, so root gives each test a fresh temporary root with an empty
// store.
class ContextTest : public ::testing::Test {
protected:
    // Drops the HRESULT, so a null result shows the failure; the flags default to the machine
    // store.
    std::unique_ptr<Context> acquire(const char* name, uint32_t flags = CRYPT_MACHINE_KEYSET) {
        std::unique_ptr<Context> context;
        Context::acquire(name, flags, context);
        return context;
    }
    // Returns the permission bits only; a failed stat leaves info zeroed and gives 0.
    mode_t modeOf(const std::filesystem::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    // Where the machine store's container files lie under the temporary root; the tests expect one
    // file per container, named after it with a .key suffix.
    std::filesystem::path store() { return root.path() / "machine" / "crypto" / "keys"; }

    testing::TempRoot root;
};

// Walks through a container's life: missing, created, a second create refused, opened, absent from
// the user store, deleted, and missing again.
TEST_F(ContextTest, ContainersAreCreatedFoundAndDeleted) {
    std::unique_ptr<Context> context;
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET, context), NTE_BAD_KEYSET);
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET, context), S_OK);
    EXPECT_TRUE(context);
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET, context),
              NTE_EXISTS);
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET, context), S_OK);
    // The user's store is another store.
    EXPECT_EQ(Context::acquire("VEXA", 0, context), NTE_BAD_KEYSET);
    // Deleting hands back no context, so context is reset to null.
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_DELETEKEYSET, context), S_OK);
    EXPECT_FALSE(context);
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET, context), NTE_BAD_KEYSET);
}

// There is a file to check only after a key has been generated; its two folders must be 0700 and
// the file 0600.
TEST_F(ContextTest, TheStoreIsItsOwnersAlone) {
    auto context = acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET);
    ASSERT_TRUE(context);
    std::unique_ptr<Key> key;
    ASSERT_EQ(context->generateKey(AT_KEYEXCHANGE, 0, key), S_OK);
    EXPECT_EQ(modeOf(store().parent_path()), 0700u);
    EXPECT_EQ(modeOf(store()), 0700u);
    EXPECT_EQ(modeOf(store() / "VEXA.key"), 0600u);
    // A key file that others could have written is not used.
    ::chmod((store() / "VEXA.key").c_str(), 0622);
    std::unique_ptr<Context> refused;
    // Once group and others may write the file (0622), the container is refused.
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET, refused), NTE_KEYSET_ENTRY_BAD);
    ::chmod((store() / "VEXA.key").c_str(), 0600);
    ::chmod(store().c_str(), 0770);
    // The file is put back to 0600, but a store folder that its group may write (0770) is refused
    // as well.
    EXPECT_EQ(Context::acquire("VEXA", CRYPT_MACHINE_KEYSET, refused), NTE_KEYSET_ENTRY_BAD);
}

TEST_F(ContextTest, TheExchangeKeyStaysInTheContainer) {
    auto context = acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET);
    ASSERT_TRUE(context);
    std::unique_ptr<Key> key;
    // A new container holds no exchange key until one is generated.
    EXPECT_EQ(context->getUserKey(AT_KEYEXCHANGE, key), NTE_NO_KEY);
    ASSERT_EQ(context->generateKey(AT_KEYEXCHANGE, 0, key), S_OK);
    std::vector<uint8_t> made, found;
    ASSERT_EQ(context->exportKey(*key, nullptr, PUBLICKEYBLOB, made), S_OK);
    std::vector<uint8_t> secret;
    // The key was made without CRYPT_EXPORTABLE, so its private blob cannot be exported, while the
    // public one can.
    EXPECT_EQ(context->exportKey(*key, nullptr, PRIVATEKEYBLOB, secret), NTE_BAD_KEY_STATE);

    // A second context opens the same container without CRYPT_NEWKEYSET and reads the key back
    // from the file; equal public blobs show that it is the key that was stored.
    auto again = acquire("VEXA");
    ASSERT_TRUE(again);
    std::unique_ptr<Key> stored;
    ASSERT_EQ(again->getUserKey(AT_KEYEXCHANGE, stored), S_OK);
    ASSERT_EQ(again->exportKey(*stored, nullptr, PUBLICKEYBLOB, found), S_OK);
    EXPECT_EQ(found, made);
}

TEST_F(ContextTest, BlobsHaveTheCryptoApiLayout) {
    auto context = acquire("VEXA", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET);
    ASSERT_TRUE(context);
    std::unique_ptr<Key> exchange, session;
    ASSERT_EQ(context->generateKey(AT_KEYEXCHANGE, CRYPT_EXPORTABLE, exchange), S_OK);
    ASSERT_EQ(context->generateKey(CALG_RC4, CRYPT_EXPORTABLE, session), S_OK);
    // An RC4 key generated without a given length has 5 bytes, which is 40 bits.
    EXPECT_EQ(session->sessionBytes().size(), 5u);

    std::vector<uint8_t> privateBlob, publicBlob, simpleBlob;
    ASSERT_EQ(context->exportKey(*exchange, nullptr, PRIVATEKEYBLOB, privateBlob), S_OK);
    ASSERT_EQ(context->exportKey(*exchange, nullptr, PUBLICKEYBLOB, publicBlob), S_OK);
    ASSERT_EQ(context->exportKey(*session, exchange.get(), SIMPLEBLOB, simpleBlob), S_OK);
    // Sizes for a 512-bit key. The 8-byte header and 12 bytes of RSAPUBKEY make 20, and the public
    // blob adds the 64-byte modulus, giving 84. The private blob adds the modulus, five 32-byte
    // numbers and the 64-byte private exponent: 20 + 64 + 160 + 64 = 308. The simple blob is an
    // 8-byte header, a 4-byte algorithm and the 64-byte block, giving 76.
    ASSERT_EQ(privateBlob.size(), 308u);
    ASSERT_EQ(publicBlob.size(), 84u);
    ASSERT_EQ(simpleBlob.size(), 76u);
    // Header, "RSA2", 512 bits, exponent 65537; the public blob is its first 84 bytes but
    // for type and magic.
    EXPECT_EQ(toHex({privateBlob.begin(), privateBlob.begin() + 20}),
              "0702000000a40000"
              "52534132"
              "00020000"
              "01000100");
    EXPECT_EQ(toHex({publicBlob.begin(), publicBlob.begin() + 20}),
              "0602000000a40000"
              "52534131"
              "00020000"
              "01000100");
    EXPECT_TRUE(std::equal(publicBlob.begin() + 20, publicBlob.end(), privateBlob.begin() + 20));
    // The 12-byte prefix of the simple blob: an 8-byte blob header followed by the 4-byte
    // algorithm of the key that wraps it.
    EXPECT_EQ(toHex({simpleBlob.begin(), simpleBlob.begin() + 12}),
              "0102000001680000"
              "00a40000");

    // The wrapped key is the PKCS #1 block stored little-endian.
    std::vector<uint8_t> block(simpleBlob.rbegin(), simpleBlob.rend() - 12), unwrapped;
    // Reversing the bytes past offset 12 turns the stored block big-endian, as RsaKey::decrypt
    // takes it.
    ASSERT_TRUE(exchange->rsa()->decrypt(block, unwrapped));
    EXPECT_EQ(unwrapped, session->sessionBytes());

    // The blob goes back in through the container's exchange key.
    std::unique_ptr<Key> imported;
    // With flags 0, the simple blob is unwrapped with the container's own exchange key, generated
    // above.
    ASSERT_EQ(context->importKey(simpleBlob.data(), simpleBlob.size(), 0, imported), S_OK);
    EXPECT_EQ(imported->sessionBytes(), session->sessionBytes());
}

TEST_F(ContextTest, ASimpleBlobWrappedWithAFixedKeyUnwraps) {
    // A 40-bit RC4 key 0102030405 wrapped by hand (padding bytes 0x11) with the public half
    // of the published example key.
    std::vector<uint8_t> simpleBlob = fromHex(
        "010200000168000000a40000f2e6c43c6800a13871575e957a801eaecac8d170c9933f73ed994a93af6c322c"
        "0f4cf00397048fdd5c35eaaa46fe6431782c562bb2e4dd066de7fd57703a3efda2aa255b27a8a9697b9bc602"
        "13e7b15bf7f98e100c2618f74198277865e66dc24728c6143bcdd608f07c407466f6531b3b9959afc7da317c"
        "60d7494775de889b");
    auto context = acquire("COKQRZZP", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET);
    ASSERT_TRUE(context);
    std::unique_ptr<Key> packageKey, session;
    // Without a key-exchange key nothing unwraps.
    EXPECT_EQ(context->importKey(simpleBlob.data(), simpleBlob.size(), 0, session), NTE_NO_KEY);
    std::vector<uint8_t> privateBlob = buildRsaKeyBlob(exampleOneKey(), true);
    // Importing the private blob supplies the key that unwraps the next import.
    ASSERT_EQ(context->importKey(privateBlob.data(), privateBlob.size(), 0, packageKey), S_OK);
    ASSERT_EQ(context->importKey(simpleBlob.data(), simpleBlob.size(), 0, session), S_OK);
    std::vector<uint8_t> data(16, 0);
    ASSERT_TRUE(session->decrypt(true, data.data(), data.size()));
    // This is the same stream that the 40-bit key 0102030405 gives in the RC4 tests, so the
    // unwrapped key is those five bytes.
    EXPECT_EQ(toHex(data), "ee5441e6b38c2d5a75a6db590a1cbd2a");
    // The imported private key is not exportable, and is not written to the container.
    std::vector<uint8_t> exported;
    EXPECT_EQ(context->exportKey(*packageKey, nullptr, PRIVATEKEYBLOB, exported),
              NTE_BAD_KEY_STATE);
    std::unique_ptr<Key> stored;
    // The import left the container without a stored exchange key.
    EXPECT_EQ(context->getUserKey(AT_KEYEXCHANGE, stored), NTE_NO_KEY);
}

TEST_F(ContextTest, MalformedBlobsAreRefused) {
    auto context = acquire("COKQRZZP", CRYPT_MACHINE_KEYSET | CRYPT_NEWKEYSET);
    ASSERT_TRUE(context);
    std::vector<uint8_t> good = buildRsaKeyBlob(exampleOneKey(), true);
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        HRESULT expected;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> badVersion = good;
    // Byte 1 is the version byte of the blob header.
    badVersion[1] = 3;
    std::vector<uint8_t> signatureKey = good;
    // Bytes 4 to 7 hold the key algorithm, little-endian, so byte 5 is its high byte.
    signatureKey[5] = 0x24;  // CALG_RSA_SIGN
    std::vector<uint8_t> badMagic = good;
    // Bytes 8 to 11 are the magic; this changes its last character.
    badMagic[11] = '3';
    std::vector<uint8_t> oddBits = good;
    // Bytes 12 to 15 are the bit length. 1024 is stored as 00 04 00 00, so a low byte of 8 makes
    // it 1032.
    oddBits[12] = 8;
    // Only two bytes follow the 12-byte header, yet NTE_BAD_ALGID is expected rather than
    // NTE_BAD_LEN; bytes 4 to 7 give the algorithm 0x6602.
    std::vector<uint8_t> simpleForRc2 = fromHex("010200000266000000a40000ffff");
    std::vector<Case> cases = {
        {"empty", {}, NTE_BAD_LEN},
        {"header only", {good.begin(), good.begin() + 8}, NTE_BAD_LEN},
        {"truncated", truncated, NTE_BAD_LEN},
        {"version 3", badVersion, NTE_BAD_VER},
        {"signature key", signatureKey, NTE_BAD_TYPE},
        {"magic", badMagic, NTE_BAD_DATA},
        {"bit length", oddBits, NTE_BAD_DATA},
        {"RC2 simple blob", simpleForRc2, NTE_BAD_ALGID},
    };
    // Every refusal must also leave key null.
    for (const Case& c : cases) {
        std::unique_ptr<Key> key;
        EXPECT_EQ(context->importKey(c.blob.data(), c.blob.size(), 0, key), c.expected) << c.what;
        EXPECT_FALSE(key) << c.what;
    }
}

}  // namespace
}  // namespace platform::crypto
