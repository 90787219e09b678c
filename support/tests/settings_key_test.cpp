/*
 * Tests the key path builders and SettingsKey reads from the machine hive. SetUp writes values of
 * several types under the suite key and one in a component sub-key; the tests show that ReadString
 * and ReadDword take the stored bytes whatever their type, and fall back to the given default
 * whenever a key, a value or the hive itself cannot be read.
 */
#include "support/settings_key.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/registry/registry.h"
#include "support/tests/temp_root.h"

namespace {

namespace registry = platform::registry;

class SettingsKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        set(kBaseSuiteKey, "tracelevel", registry::Value::dword(13));
        set(kBaseSuiteKey, "tracemasks", registry::Value::string("GUIDP_MAIN"));
        set(kBaseSuiteKey, "short", registry::Value::binary({0x01, 0x02}));
        set(kBaseSuiteKey, "embedded", registry::Value::binary({'a', 'b', 0, 'c', 'd'}));
        set(kBaseSuiteKey, "unterminated", registry::Value::binary({'x', 'y'}));
        set(ComponentKeyPath("Oberfläche"), "CommonAppDataDir", registry::Value::string("/d/"));
    }
    // The ASSERTs return only from this helper, so a failed write still fails the test but SetUp
    // carries on.
    void set(const std::string& keyPath, const char* name, const registry::Value& value) {
        registry::Key key;
        ASSERT_EQ(registry::createKey(registry::Root::LocalMachine, keyPath, key),
                  registry::Status::Ok);
        ASSERT_EQ(registry::setValue(key, name, value), registry::Status::Ok);
    }
    TempRoot root;
    // Reads go through the suite key; a sub-key argument names a key below it.
    SettingsKey suite{kBaseSuiteKey};
};

TEST(SettingsKeyPaths, AreBuiltAsTheSuiteNamesThem) {
    EXPECT_EQ(SuiteApplicationKeyPath("Hilfe"), "Software\\Orvanto\\Orvanto_Software_5\\Hilfe");
    EXPECT_EQ(ComponentKeyPath("Kernel"),
              "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite\\Kernel");
    EXPECT_EQ(SettingsKey(kSuiteKey).Path(), kSuiteKey);
}

TEST_F(SettingsKeyTest, ReadStringOfKeyAndSubKey) {
    EXPECT_EQ(suite.ReadString(nullptr, "tracemasks"), "GUIDP_MAIN");
    // An empty sub-key is still a sub-key: the path gets a final "\" and means the same key.
    EXPECT_EQ(suite.ReadString("", "tracemasks"), "GUIDP_MAIN");
    EXPECT_EQ(suite.ReadString("Oberfläche", "CommonAppDataDir"), "/d/");
    // The value lies only in the sub-key, so reading the suite key itself gives the default.
    EXPECT_EQ(suite.ReadString(nullptr, "CommonAppDataDir", "none"), "none");
}

TEST_F(SettingsKeyTest, ReadStringIgnoresTheTypeAndStopsAtTheFirstZero) {
    EXPECT_EQ(suite.ReadString(nullptr, "embedded"), "ab");
    EXPECT_EQ(suite.ReadString(nullptr, "unterminated"), "xy");
    // 13 is stored as the bytes 0d 00 00 00, so the string stops after the first byte.
    EXPECT_EQ(suite.ReadString(nullptr, "tracelevel"), "\x0d");
}

TEST_F(SettingsKeyTest, MissingKeysAndValuesGiveTheDefault) {
    EXPECT_EQ(suite.ReadString(nullptr, "missing"), "");
    EXPECT_EQ(suite.ReadString(nullptr, "missing", "fallback"), "fallback");
    EXPECT_EQ(suite.ReadString("NoSuchComponent", "tracemasks", "fallback"), "fallback");
    EXPECT_EQ(SettingsKey("Software\\Nobody").ReadString(nullptr, "InstDir"), "");
    EXPECT_EQ(suite.ReadDword("NoSuchComponent", "tracelevel", 1), 1u);
    EXPECT_EQ(suite.ReadDword(nullptr, "tracefilemin", 100000), 100000u);
}

TEST_F(SettingsKeyTest, ReadDwordTakesTheFirstFourBytesWhateverTheType) {
    EXPECT_EQ(suite.ReadDword(nullptr, "tracelevel", 1), 13u);
    EXPECT_EQ(suite.ReadDword("", "tracelevel", 1), 13u);
    // "GUIDP_MAIN": 'G' 'U' 'I' 'D' little-endian.
    EXPECT_EQ(suite.ReadDword(nullptr, "tracemasks", 1), 0x44495547u);
    // The bytes 'a' 'b' 0 'c' read little-endian; the zero that ends ReadString does not end
    // ReadDword.
    EXPECT_EQ(suite.ReadDword(nullptr, "embedded", 1), 0x63006261u);
    // Two bytes are fewer than four, so the default is returned.
    EXPECT_EQ(suite.ReadDword(nullptr, "short", 7), 7u);
}

TEST_F(SettingsKeyTest, UnreadableHiveGivesTheDefaults) {
    // Overwriting the hive file with text makes every read fail.
    std::ofstream(registry::hiveFile(registry::Root::LocalMachine)) << "not a registry file\n";
    EXPECT_EQ(suite.ReadString(nullptr, "tracemasks", "fallback"), "fallback");
    EXPECT_EQ(suite.ReadDword(nullptr, "tracelevel", 1), 1u);
}

}  // namespace
