/*
 * Tests the folder helpers. GetCommonAppDataDir takes a component's CommonAppDataDir setting as
 * written, or otherwise falls back to platform special folders. GetUiDataDir adds the suite's
 * folders below that root and creates them. DeleteTree removes a tree without following links and
 * without touching dot-named entries.
 */
#include "support/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/roots.h"
#include "support/file_path.h"
#include "support/format_string.h"
#include "support/settings_key.h"
#include "support/tests/temp_root.h"

namespace {

namespace registry = platform::registry;

void SetCommonAppDataDir(const char* component, const std::string& folder) {
    // Writes the setting as a string value below the component's key under HKEY_LOCAL_MACHINE,
    // creating the key if needed.
    registry::Key key;
    ASSERT_EQ(registry::createKey(registry::Root::LocalMachine, ComponentKeyPath(component), key),
              registry::Status::Ok);
    ASSERT_EQ(registry::setValue(key, "CommonAppDataDir", registry::Value::string(folder)),
              registry::Status::Ok);
}

// The trace file's path, built from a data root as the trace logger builds it.
std::string TraceFilePath(const std::string& dataRoot) {
    FilePath path(dataRoot);
    // AppendDir adds only to the directory, so a root without a final separator keeps its last
    // component as the name, which SetFileName then replaces.
    path.AppendDir(kSuiteDataFolder);
    path.AppendDir(kBaseSuiteDataFolder);
    path.AppendDir("log");
    path.SetFileName(FormatString("%s.trc", "Tamsuite"));
    return path.FullPath();
}

class FoldersTest : public ::testing::Test {
protected:
    TempRoot root;
};

TEST_F(FoldersTest, DataRootWithoutSettingIsTheCommonFolder) {
    // Without a setting the root is exactly platform::specialFolder(35), including its final
    // separator.
    EXPECT_EQ(GetCommonAppDataDir("Kernel"), platform::specialFolder(35));
    EXPECT_TRUE(GetCommonAppDataDir("Kernel").ends_with("/"));
}

TEST_F(FoldersTest, DataRootFallsBackToTheUserFolder) {
    // A file named machine in the temporary root means no machine root can be made, so special
    // folder 35 is empty and special folder 26 is used instead.
    std::ofstream(root / "machine") << "no machine root can be made here";
    ASSERT_EQ(platform::specialFolder(35), "");
    EXPECT_EQ(GetCommonAppDataDir("Kernel"), platform::specialFolder(26));
    EXPECT_FALSE(GetCommonAppDataDir("Kernel").empty());
}

TEST_F(FoldersTest, ConfiguredDataRootIsUsedAsWritten) {
    SetCommonAppDataDir("Oberfläche", "/srv/data/");
    SetCommonAppDataDir("Kernel", "/srv/data");
    // No separator is added or removed: "/srv/data" stays without one.
    EXPECT_EQ(GetCommonAppDataDir("Oberfläche"), "/srv/data/");
    EXPECT_EQ(GetCommonAppDataDir("Kernel"), "/srv/data");
    EXPECT_EQ(TraceFilePath(GetCommonAppDataDir("Oberfläche")),
              "/srv/data/Orvanto/Orvanto_Software_5/Tamsuite/log/Tamsuite.trc");
    // Without its final separator the last component is a file name, replaced later.
    EXPECT_EQ(TraceFilePath(GetCommonAppDataDir("Kernel")),
              "/srv/Orvanto/Orvanto_Software_5/Tamsuite/log/Tamsuite.trc");
}

TEST_F(FoldersTest, UiDataDirIsCreatedWithEveryLevel) {
    std::string expected =
        platform::specialFolder(35) + "Orvanto/Orvanto_Software_5/Tamsuite/Oberfläche/";
    // The folder does not exist before the call, and the call creates every level of it.
    EXPECT_FALSE(platform::fileInfo(expected).exists);
    EXPECT_EQ(GetUiDataDir(), expected);
    EXPECT_TRUE(platform::fileInfo(expected).directory);
}

TEST_F(FoldersTest, UiDataDirBelowAConfiguredRoot) {
    // Setting the Oberfläche root moves the UI data folder below it.
    SetCommonAppDataDir("Oberfläche", root / "custom/root/");
    std::string expected = root / "custom/root/Orvanto/Orvanto_Software_5/Tamsuite/Oberfläche/";
    EXPECT_EQ(GetUiDataDir(), expected);
    EXPECT_TRUE(platform::fileInfo(expected).directory);
}

class DeleteTreeTest : public FoldersTest {
protected:
    void SetUp() override {
        for (const char* folder : {"info", "info/sub", "info/sub/deeper", "outside"}) {
            ASSERT_TRUE(platform::createDirectory(root / folder));
        }
        for (const char* file : {"info/a.htm", "info/noext", "info/sub/b.gif",
                                 "info/sub/deeper/c.md5", "outside/keep.txt"}) {
            std::ofstream(root / file) << "content";
        }
        // A link inside the tree points at outside, whose file must survive the delete.
        ASSERT_EQ(symlink((root / "outside").c_str(), (root / "info/link").c_str()), 0);
    }
    bool exists(const std::string& name) { return platform::fileInfo(root / name).exists; }
};

TEST_F(DeleteTreeTest, RemovesEverythingAndNeverFollowsLinks) {
    DeleteTree(root / "info");
    EXPECT_FALSE(exists("info"));
    // The link is removed as an entry, and its target's contents remain.
    EXPECT_TRUE(exists("outside/keep.txt"));
}

TEST_F(DeleteTreeTest, LeavesDotNamesAndTheFoldersHoldingThem) {
    std::ofstream(root / "info/.keep") << "";
    ASSERT_TRUE(platform::createDirectory(root / "info/.cache"));
    std::ofstream(root / "info/sub/.hidden") << "";
    // A dot-named entry is kept along with every folder on its path, while folders without one are
    // removed whole; a trailing separator on the tree name works too.
    DeleteTree(root / "info/");
    EXPECT_TRUE(exists("info/.keep"));
    EXPECT_TRUE(exists("info/.cache"));
    EXPECT_TRUE(exists("info/sub/.hidden"));
    for (const char* gone :
         {"info/a.htm", "info/noext", "info/link", "info/sub/b.gif", "info/sub/deeper"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
}

TEST_F(DeleteTreeTest, MissingOrEmptyNameTouchesNothing) {
    DeleteTree(root / "missing");
    ASSERT_EQ(chdir(root.path().c_str()), 0);
    // An empty name deletes nothing, even with the working directory inside the test data.
    DeleteTree("");
    EXPECT_TRUE(exists("info/a.htm"));
    EXPECT_TRUE(exists("outside/keep.txt"));
    // The working directory is moved back out of the temporary root.
    ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
