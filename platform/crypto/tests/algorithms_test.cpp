// RC4, MD5 and RSA PKCS #1 v1.5 against published test vectors.

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/hash.h"
#include "platform/crypto/key.h"
#include "platform/crypto/rsa_key.h"
#include "platform/crypto/tests/crypto_test_support.h"

namespace platform::crypto {
namespace {

using testing::exampleOneKey;
using testing::fromHex;
using testing::littleEndian;
using testing::toHex;

// Encrypts data in place as one final message under a fresh session key. On any failure it returns
// the text "failed", so the comparison shows the failure.
std::string rc4(const std::string& keyHex, std::vector<uint8_t> data) {
    auto key = Key::session(CALG_RC4, fromHex(keyHex), false);
    if (!key || !key->encrypt(true, data.data(), data.size())) return "failed";
    return toHex(data);
}

TEST(Rc4, PublishedVectors) {
    // RFC 6229, 128-bit key, keystream bytes 0 to 31.
    EXPECT_EQ(rc4("0102030405060708090a0b0c0d0e0f10", std::vector<uint8_t>(32, 0)),
              "9ac7cc9a609d1ef7b2932899cde41b97"
              "5248c4959014126a6e8a84f11d1a9e1c");
    // The classic "Secret" / "Attack at dawn" example (a 48-bit key, used unsalted).
    std::string text = "Attack at dawn";
    EXPECT_EQ(rc4("536563726574", {text.begin(), text.end()}), "45a01f645fc35b383552544b9bf5");
}

// A 5-byte key must give the same stream as those bytes followed by 11 zero bytes, 16 bytes in
// all.
TEST(Rc4, FortyBitKeyIsSaltedWithElevenZeroBytes) {
    std::vector<uint8_t> zeros(16, 0);
    EXPECT_EQ(rc4("0102030405", zeros), rc4("01020304050000000000000000000000", zeros));
    EXPECT_EQ(rc4("0102030405", zeros), "ee5441e6b38c2d5a75a6db590a1cbd2a");
}

// A call with final true ends the message, so the next call starts the keystream again from its
// beginning: first and second both get bytes 0 to 7. Because second was not final, continued gets
// bytes 8 to 15.
TEST(Rc4, FinalFlagStartsTheNextMessageAfresh) {
    auto key = Key::session(CALG_RC4, fromHex("0102030405"), false);
    ASSERT_TRUE(key);
    std::vector<uint8_t> first(8, 0), second(8, 0), continued(8, 0);
    ASSERT_TRUE(key->encrypt(true, first.data(), first.size()));
    ASSERT_TRUE(key->encrypt(false, second.data(), second.size()));
    ASSERT_TRUE(key->encrypt(true, continued.data(), continued.size()));
    EXPECT_EQ(first, second);
    EXPECT_NE(second, continued);
    // Split into chunks, a message equals the whole.
    EXPECT_EQ(toHex(continued), rc4("0102030405", std::vector<uint8_t>(16, 0)).substr(16));
}

// Five and sixteen bytes are accepted in the tests above, while four and seventeen bytes are
// refused here; 0x6602 is refused even at an accepted length.
TEST(Rc4, SessionKeysOfOtherAlgorithmsOrLengthsAreRefused) {
    EXPECT_FALSE(Key::session(0x6602, fromHex("0102030405"), false));  // RC2
    EXPECT_FALSE(Key::session(CALG_RC4, fromHex("01020304"), false));
    EXPECT_FALSE(Key::session(CALG_RC4, std::vector<uint8_t>(17, 1), false));
}

// Hashes the text in a single update and returns the lowercase hex value, or "failed".
std::string md5(const std::string& text) {
    auto hash = Hash::create(CALG_MD5);
    std::vector<uint8_t> value;
    if (!hash || !hash->update(reinterpret_cast<const uint8_t*>(text.data()), text.size()) ||
        !hash->value(value))
        return "failed";
    return toHex(value);
}

TEST(Md5, Rfc1321Vectors) {
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(
        md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        "57edf4a22be3c955ac49da2e2107b67a");
}

// After value() the hash is finished, so a further update fails rather than extending it.
TEST(Md5, SizeIsSixteenAndAFinishedHashTakesNoMoreData) {
    auto hash = Hash::create(CALG_MD5);
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->size(), 16u);
    std::vector<uint8_t> value;
    ASSERT_TRUE(hash->value(value));
    uint8_t byte = 0;
    EXPECT_FALSE(hash->update(&byte, 1));
    EXPECT_FALSE(Hash::create(0x8004));  // SHA-1 is not offered
}

// Uses the Example 1 ciphertext from the same vector file as exampleOneKey; the message is
// compared big-endian, as decrypt gives it.
TEST(RsaPkcs1, DecryptsThePublishedCiphertext) {
    auto key = RsaKey::fromParts(exampleOneKey());
    ASSERT_TRUE(key);
    std::vector<uint8_t> message;
    ASSERT_TRUE(key->decrypt(
        fromHex("50b4c14136bd198c2f3c3ed243fce036e168d56517984a263cd66492b80804f169d210f2b9bdfb48"
                "b12f9ea05009c77da257cc600ccefe3a6283789d8ea0e607ac58e2690ec4ebc10146e8cbaa5ed4d5"
                "cce6fe7b0ff9efc1eabb564dbf498285f449ee61dd7b42ee5b5892cb90601f30cda07bf26489310b"
                "cd23b528ceab3c31"),
        message));
    EXPECT_EQ(toHex(message), "6628194e12073db03ba94cda9ef9532397d50dba79b987004afefe34");
}

TEST(RsaPkcs1, EncryptionRoundTripsAndRejectsAlteredBlocks) {
    auto key = RsaKey::fromParts(exampleOneKey());
    ASSERT_TRUE(key);
    std::vector<uint8_t> block, back;
    ASSERT_TRUE(key->encrypt(fromHex("0102030405"), block));
    // The key has 1024 bits, so the block is 128 bytes.
    ASSERT_EQ(block.size(), 128u);
    ASSERT_TRUE(key->decrypt(block, back));
    EXPECT_EQ(toHex(back), "0102030405");
    // Flips one bit of the first byte. Decryption may then fail or give other bytes; the test
    // accepts either, as long as the original message does not come back.
    block[0] ^= 0x40;
    EXPECT_FALSE(key->decrypt(block, back) && toHex(back) == "0102030405");
    // A 127-byte block is refused by the length check in decrypt.
    EXPECT_FALSE(key->decrypt(std::vector<uint8_t>(127, 1), back));
}

TEST(RsaPkcs1, MismatchedPrivateNumbersAreRefused) {
    RsaKeyParts parts = exampleOneKey();
    // privateExponent is little-endian, so this flips the lowest bit of d. The numbers then no
    // longer belong together, and the pairwise check refuses them.
    parts.privateExponent[0] ^= 1;
    EXPECT_FALSE(RsaKey::fromParts(parts));
}

}  // namespace
}  // namespace platform::crypto
