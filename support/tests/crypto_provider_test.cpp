/*
 * Tests CryptoProvider against temporary roots. It checks where key files land, how an unusable
 * key set is replaced, and the layout of an encrypted stream: a four-byte length, a 76-byte key
 * blob, then ciphertext as long as the plaintext. It also covers the rejection of short, oversized
 * or foreign input, and session-key export and import.
 */
#include "support/crypto_provider.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/system/roots.h"
#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

namespace {

namespace crypto = platform::crypto;

std::filesystem::path MachineKeyFile(const char* container) {
    // The file that holds a container's key set below the temporary machine root.
    return platform::machineRoot() / "crypto" / "keys" / (std::string(container) + ".key");
}

class CryptoProviderTest : public ::testing::Test {
protected:
    // Each test starts from its own TempRoot; the first test expects no key file at its start.
    TempRoot root;
};

TEST_F(CryptoProviderTest, TheFirstUseMakesTheKeySetAndItsExchangeKeyLaterUsesKeepThem) {
    EXPECT_FALSE(std::filesystem::exists(MachineKeyFile("VEXA")));
    std::string first, second;
    {
        CryptoProvider provider(kEncryptedFileContainer, true);
        ASSERT_TRUE(provider.Context());
        std::istringstream in("text");
        std::ostringstream out;
        ASSERT_TRUE(provider.EncryptStream(in, out));
        // The key file is read only after the first encryption, which must have created the
        // exchange key.
        first = package_maker::FileBytes(MachineKeyFile("VEXA"));
    }
    {
        CryptoProvider provider(kEncryptedFileContainer, true);
        std::istringstream in("text");
        std::ostringstream out;
        ASSERT_TRUE(provider.EncryptStream(in, out));
        second = package_maker::FileBytes(MachineKeyFile("VEXA"));
    }
    // The key file has a fixed size, and the second provider reuses it byte for byte instead of
    // making a new key.
    EXPECT_EQ(first.size(), 8u + 308u);
    EXPECT_EQ(first, second);
}

TEST_F(CryptoProviderTest, AKeySetThatCannotBeOpenedIsMadeAfresh) {
    { CryptoProvider(kEncryptedFileContainer, true).GetExchangeKey(false); }
    ASSERT_TRUE(std::filesystem::exists(MachineKeyFile("VEXA")));
    // Once the key file is writable by others, the next provider starts from an empty set, and
    // that set has no exchange key until one is needed.
    std::filesystem::permissions(MachineKeyFile("VEXA"), std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    CryptoProvider provider(kEncryptedFileContainer, true);
    ASSERT_TRUE(provider.Context());
    std::unique_ptr<crypto::Key> key;
    EXPECT_EQ(provider.Context()->getUserKey(crypto::AT_KEYEXCHANGE, key), crypto::NTE_NO_KEY);
}

TEST_F(CryptoProviderTest, StreamsRoundTripAtEveryChunkBoundary) {
    CryptoProvider provider(kEncryptedFileContainer, true);
    // The sizes fall at, below and above multiples of 1024, plus 0, which yields only the length
    // and the blob.
    for (size_t size : {0, 1, 1023, 1024, 1025, 2048, 5000}) {
        std::string plain = package_maker::Pattern(size, int(size));
        std::istringstream in(plain);
        std::stringstream encrypted;
        ASSERT_TRUE(provider.EncryptStream(in, encrypted)) << size;
        std::string bytes = encrypted.str();
        // Blob length 76, the blob, then as many bytes as the input had.
        ASSERT_EQ(bytes.size(), 4 + 76 + size) << size;
        EXPECT_EQ(bytes.substr(0, 4), std::string("\x4c\0\0\0", 4));
        if (size > 16) {
            EXPECT_EQ(bytes.find(plain.substr(0, 16)), std::string::npos);
        }
        std::stringstream decrypted;
        ASSERT_TRUE(provider.DecryptStream(encrypted, decrypted)) << size;
        EXPECT_EQ(decrypted.str(), plain) << size;
    }
}

TEST_F(CryptoProviderTest, DecryptionFailsOnShortOrForeignInput) {
    CryptoProvider provider(kEncryptedFileContainer, true);
    std::istringstream in("secret settings");
    std::stringstream encrypted;
    ASSERT_TRUE(provider.EncryptStream(in, encrypted));
    std::string bytes = encrypted.str();
    // The cuts fall inside the length field, right after it, and one byte short of the 76-byte
    // blob.
    for (size_t cut : {0, 3, 4, 79}) {
        std::istringstream shortInput(bytes.substr(0, cut));
        std::ostringstream out;
        EXPECT_FALSE(provider.DecryptStream(shortInput, out)) << cut;
    }
    // The length field 0x7FFFFFFF claims far more than the input holds and must be rejected.
    std::istringstream hugeLength(std::string("\xff\xff\xff\x7f", 4) + bytes.substr(4));
    std::ostringstream out;
    EXPECT_FALSE(provider.DecryptStream(hugeLength, out));

    // Another machine: another "VEXA" key-exchange key.
    CryptoProvider other("VEXA-elsewhere", true);
    std::istringstream foreign(bytes);
    EXPECT_FALSE(other.DecryptStream(foreign, out));
}

TEST_F(CryptoProviderTest, ExportKeyMakesASessionKeyWhenNoneIsGiven) {
    CryptoProvider provider(kPackageContainer);
    KeyHandle session;
    std::vector<uint8_t> blob;
    ASSERT_TRUE(provider.ExportKey(session, blob));
    ASSERT_TRUE(session);
    EXPECT_EQ(blob.size(), 76u);
    // The exported blob imports back into a key with the same session bytes.
    KeyHandle back = provider.ImportKey(blob.data(), uint32_t(blob.size()), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sessionBytes(), session->sessionBytes());
    // The user's key set, not the machine's.
    EXPECT_TRUE(std::filesystem::exists(platform::userRoot() / "crypto" / "keys" / "COKQRZZP.key"));
}

}  // namespace
