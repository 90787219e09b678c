#include "support/encrypted_xml.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/encrypted_file.h"
#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

namespace {

std::unique_ptr<XmlNode> Settings(const std::string& value) {
    auto root = std::make_unique<XmlNode>("settings", "");
    root->AddChild("m_isOn", value);
    return root;
}

class EncryptedXmlTest : public ::testing::Test {
protected:
    void SetUp() override { document.SetRoot(Settings("1")); }

    std::string Loaded(bool encrypted) {
        XmlDocument loaded;
        // The reader is lenient: bytes that are no XML load as a document without a root.
        if (!LoadXmlDocument(loaded, file, encrypted) || !loaded.Root()) return "<not loaded>";
        return loaded.GetValue("settings/m_isOn", "<missing>");
    }

    TempRoot root;
    std::string file = root / "test_modes.xml";
    XmlDocument document;
};

TEST_F(EncryptedXmlTest, AnEncryptedSaveLoadsBack) {
    ASSERT_TRUE(SaveXmlDocument(document, file, true));
    std::string bytes = package_maker::FileBytes(file);
    ASSERT_GT(bytes.size(), 16u + 4 + 76);
    EXPECT_EQ(bytes.substr(0, 16),
              std::string(reinterpret_cast<const char*>(kEncryptedFileTag), 16));
    EXPECT_EQ(bytes.find("m_isOn"), std::string::npos);
    EXPECT_EQ(Loaded(true), "1");
    // Unencrypted loading takes the file for plain XML, which it is not.
    EXPECT_EQ(Loaded(false), "<not loaded>");
}

TEST_F(EncryptedXmlTest, APlainFileIsAcceptedAndWrittenWithCarriageReturns) {
    ASSERT_TRUE(SaveXmlDocument(document, file, false));
    std::string bytes = package_maker::FileBytes(file);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find_first_of('\n'), bytes.find("\r\n") + 1);
    EXPECT_EQ(Loaded(true), "1");
    EXPECT_EQ(Loaded(false), "1");
}

TEST_F(EncryptedXmlTest, FilesThatDoNotDecryptFallBackToThePlainLoad) {
    // Only the tag.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(kEncryptedFileTag), 16);
    EXPECT_EQ(Loaded(true), "<not loaded>");

    // Written on another machine: its "VEXA" key is not this one.
    ASSERT_TRUE(SaveXmlDocument(document, file, true));
    std::filesystem::remove(platform::machineRoot() / "crypto" / "keys" / "VEXA.key");
    EXPECT_EQ(Loaded(true), "<not loaded>");

    // A tag that is not the tag: plain XML behind 16 other bytes is read as plain.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\"?>\n<settings>\n<m_isOn>0</m_isOn>\n</settings>\n";
    EXPECT_EQ(Loaded(true), "0");
}

TEST_F(EncryptedXmlTest, AWriterStartsWithTheTagAndTheReaderChecksIt) {
    {
        EncryptedFileWriter writer(file);
        ASSERT_TRUE(writer.is_open());
    }
    EXPECT_EQ(package_maker::FileBytes(file),
              std::string(reinterpret_cast<const char*>(kEncryptedFileTag), 16));
    EncryptedFileReader reader(file);
    EXPECT_TRUE(reader.CheckTag());
    EncryptedFileReader missing(root / "absent.xml");
    EXPECT_FALSE(missing.CheckTag());
}

}  // namespace
