/*
 * Tests package extraction: packages are written with package_maker, plain or with an encrypted
 * session, unpacked into a folder and compared with the tree ReadTree reads back.
 * ExtractPackageWithKey is given the private key blob directly, while ExtractPackage, tested in
 * PackageKeyTest, takes the key from a file named in the machine settings. Failures show up as the
 * returned HRESULT and as an empty target folder.
 */
#include "support/package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/registry/registry.h"
#include "platform/storage/storage.h"
#include "support/package_key.h"
#include "support/settings_key.h"
#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

namespace {

using namespace package_maker;
namespace fs = std::filesystem;
namespace registry = platform::registry;

constexpr HRESULT E_ACCESSDENIED_ = hresult(0x80070005);

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(out); }

    HRESULT Extract(const std::string& storageName = "", const std::string& target = "") {
        // An empty target means the fixture's out folder; the key is always the fixture's own
        // private blob.
        return ExtractPackageWithKey(package, storageName, target.empty() ? out : target,
                                     keys.privateBlob);
    }

    TempRoot root;
    Keys keys;
    std::string package = root / "info.tsc";
    std::string out = root / "out";
    // Sizes around the 8192-byte chunks, the 4096-byte mini-stream limit and 1024.
    Tree tree = {
        {"pushInfo.html", "<html>info</html>"},
        {"empty", ""},
        {"k1", Pattern(1024, 1)},
        {"k8", Pattern(8192, 2)},
        {"k16", Pattern(16384, 3)},
        {"odd", Pattern(8193, 4)},
        {"mini", Pattern(4095, 5)},
        {"pictures/logo.bmp", Pattern(5000, 6)},
        {"pictures/deeper/note.txt", "note"},
        {"pictures/nothing/", ""},
    };
};

TEST_F(PackageTest, APackageWithoutSessionUnpacksToPlainCopies) {
    ASSERT_TRUE(MakePackage(package, tree));
    EXPECT_EQ(Extract(), S_OK);
    // WithFolders adds the folder entries ReadTree reports for every level above a file.
    EXPECT_EQ(ReadTree(out), WithFolders(tree));
}

TEST_F(PackageTest, AnEncryptedPackageUnpacksDecryptedWithItsSessionFile) {
    ASSERT_TRUE(MakePackage(package, tree, &keys));
    EXPECT_EQ(Extract(), S_OK);
    // RC4 encryption and decryption are the same operation, so encrypting the stored session bytes
    // once more predicts what unpacking writes.
    Tree expected = WithFolders(tree);
    // The root's "session" stream is unpacked too, run through the decryption.
    expected["session"] = Rc4(keys.sessionKey, keys.sessionStream);
    EXPECT_EQ(ReadTree(out), expected);
}

TEST_F(PackageTest, ANamedStorageUnpacksAloneAndAMissingOneUnpacksNothing) {
    ASSERT_TRUE(MakePackage(package, tree, &keys));
    // Paths in the result are relative to the named storage, and its empty folder is still
    // created.
    EXPECT_EQ(Extract("pictures"), S_OK);
    EXPECT_EQ(ReadTree(out), (Tree{{"logo.bmp", Pattern(5000, 6)},
                                   {"deeper/", ""},
                                   {"deeper/note.txt", "note"},
                                   {"nothing/", ""}}));
    // The folder is emptied between runs so the second check sees only what the missing storage
    // writes.
    fs::remove_all(out);
    fs::create_directory(out);
    // A storage name the package lacks is not an error; nothing is written.
    EXPECT_EQ(Extract("absent"), S_OK);
    EXPECT_TRUE(ReadTree(out).empty());
}

TEST_F(PackageTest, AMissingTargetFolderStillAnswersOk) {
    ASSERT_TRUE(MakePackage(package, tree));
    std::string missing = root / "missing";
    EXPECT_EQ(Extract("", missing), S_OK);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PackageTest, OpenAndKeyFailuresAreTheResult) {
    EXPECT_EQ(Extract(), platform::storage::STG_E_FILENOTFOUND);
    std::ofstream(package) << "<html>not a compound file</html>";
    // A file that is not a compound file gives STG_E_FILEALREADYEXISTS, not a format error.
    EXPECT_EQ(Extract(), platform::storage::STG_E_FILEALREADYEXISTS);

    ASSERT_TRUE(MakePackage(package, tree, &keys));
    Keys other;
    // A private key from another pair, or no key at all, fails before any file is written.
    EXPECT_EQ(ExtractPackageWithKey(package, "", out, other.privateBlob), E_FAIL);
    EXPECT_EQ(ExtractPackageWithKey(package, "", out, {}), E_FAIL);
    EXPECT_TRUE(ReadTree(out).empty());

    // While someone holds the package exclusively it cannot be opened.
    std::unique_ptr<platform::storage::Storage> held;
    ASSERT_EQ(
        platform::storage::Storage::open(package, platform::storage::STGM_SHARE_EXCLUSIVE, held),
        S_OK);
    // held stays open until the end of the test, so the package is still locked here.
    EXPECT_EQ(Extract(), platform::storage::STG_E_SHAREVIOLATION);
}

TEST_F(PackageTest, ATruncatedSessionStreamDoesNotUnwrap) {
    // Forty bytes keep the length but cut the blob; two bytes are not even the four-byte length.
    keys.sessionStream.resize(40);
    ASSERT_TRUE(MakePackage(package, tree, &keys));
    EXPECT_EQ(Extract(), E_FAIL);
    keys.sessionStream.resize(2);
    ASSERT_TRUE(MakePackage(package, tree, &keys));
    EXPECT_EQ(Extract(), E_FAIL);
    EXPECT_TRUE(ReadTree(out).empty());
}

TEST_F(PackageTest, ElementsWithNamesThatAreNoFileNamesAreSkipped) {
    // The placeholders sort before the good elements, so these are unpacked after them.
    Tree hostile = {{"A1", "dots"},      {"A2", "dot"},        {"A3", "slash"},
                    {"A4", "backslash"}, {"A5", "nul"},        {"A6/evil", "evil"},
                    {"A7/evil", "evil"}, {"good.txt", "good"}, {"ZZ/fine", "fine"}};
    ASSERT_TRUE(MakePackage(package, hostile, &keys));
    // Each placeholder is renamed in the written file to a name a writer would refuse: dot names,
    // names with a slash or backslash, one with an embedded NUL, and storages named ".." and
    // "/tmp" holding a file.
    ASSERT_TRUE(RenameElement(package, "A1", u".."));
    ASSERT_TRUE(RenameElement(package, "A2", u"."));
    ASSERT_TRUE(RenameElement(package, "A3", u"../escaped"));
    ASSERT_TRUE(RenameElement(package, "A4", u"..\\escaped"));
    ASSERT_TRUE(RenameElement(package, "A5", std::u16string(u"nul\0x", 5)));
    ASSERT_TRUE(RenameElement(package, "A6", u".."));
    ASSERT_TRUE(RenameElement(package, "A7", u"/tmp"));
    EXPECT_EQ(Extract(), S_OK);
    Tree found = ReadTree(out);
    // The encrypted package also unpacks its session stream, which is not under test here.
    found.erase("session");
    EXPECT_EQ(found, (Tree{{"good.txt", "good"}, {"ZZ/", ""}, {"ZZ/fine", "fine"}}));
    // Nothing beside the target folder.
    Tree beside = ReadTree(root.path());
    EXPECT_EQ(beside.count("escaped") + beside.count("evil") + beside.count("..\\escaped"), 0u);
    // The storage renamed to "/tmp" must not have been taken as an absolute path.
    EXPECT_FALSE(fs::exists("/tmp/evil"));
}

class PackageKeyTest : public PackageTest {
protected:
    // Stores the key file path as kPackageKeyFileValue under the kComponentOberflaeche component
    // key in the machine hive.
    void NameKeyFile(const std::string& path) {
        registry::Key key;
        ASSERT_EQ(registry::createKey(registry::Root::LocalMachine,
                                      ComponentKeyPath(kComponentOberflaeche), key),
                  registry::Status::Ok);
        ASSERT_EQ(registry::setValue(key, kPackageKeyFileValue, registry::Value::string(path)),
                  registry::Status::Ok);
    }
    // The mode is set after writing, so the checks see exactly the given permissions.
    void WriteKeyFile(const std::string& path, mode_t mode) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(keys.privateBlob.data()),
                   std::streamsize(keys.privateBlob.size()));
        ::chmod(path.c_str(), mode);
    }
};

TEST_F(PackageKeyTest, TheMachineSettingsNameThePackageKeyFile) {
    ASSERT_TRUE(MakePackage(package, tree, &keys));
    std::string keyFile = root / "package.key";
    // Without a registry value naming a key file the encrypted package cannot be opened.
    EXPECT_EQ(ExtractPackage(package, "", out), E_FAIL);  // no key named
    WriteKeyFile(keyFile, 0600);
    NameKeyFile(keyFile);
    EXPECT_EQ(ExtractPackage(package, "", out), S_OK);
    EXPECT_EQ(ReadTree(out)["pushInfo.html"], "<html>info</html>");
}

TEST_F(PackageKeyTest, AKeyFileOthersMayWriteIsNotUsed) {
    std::string keyFile = root / "package.key";
    std::vector<uint8_t> blob;
    WriteKeyFile(keyFile, 0600);
    EXPECT_TRUE(ReadKeyFile(keyFile, blob));
    EXPECT_EQ(blob, keys.privateBlob);
    // A key file writable by its group or by others is rejected, as is a missing one.
    WriteKeyFile(keyFile, 0620);
    EXPECT_FALSE(ReadKeyFile(keyFile, blob));
    WriteKeyFile(keyFile, 0602);
    EXPECT_FALSE(ReadKeyFile(keyFile, blob));
    EXPECT_FALSE(ReadKeyFile(root / "absent.key", blob));
}

}  // namespace
