/*
 * Tests for the data roots. setRoot comes first, then DASHPORT_ROOT, then the fixed defaults, and
 * together they decide the machine and user roots. Special folders, the temp folder and temp files
 * are placed and created below those roots. Each RootsTest points the roots at a fresh temporary
 * folder and clears both the override and the variable afterwards, so no test depends on another's
 * settings.
 */
#include "platform/system/roots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/system/files.h"
#include "platform/system/tests/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class RootsTest : public ::testing::Test {
protected:
    void SetUp() override { setRoot(temp.path()); }
    // Clearing both keeps an override or environment value from reaching later tests.
    void TearDown() override {
        setRoot({});
        unsetenv("DASHPORT_ROOT");
    }
    testing::TempFolder temp;
};

TEST_F(RootsTest, OverrideMovesBothRoots) {
    EXPECT_EQ(machineRoot(), temp.path() / "machine");
    EXPECT_EQ(userRoot(), temp.path() / "user");
}

TEST_F(RootsTest, SetRootWinsOverEnvironmentAndEmptyReturnsToIt) {
    setenv("DASHPORT_ROOT", "/srv/from-env", 1);
    EXPECT_EQ(machineRoot(), temp.path() / "machine");
    // An empty root drops the override, so from here the environment variable decides both roots.
    setRoot({});
    EXPECT_EQ(machineRoot(), fs::path("/srv/from-env/machine"));
    EXPECT_EQ(userRoot(), fs::path("/srv/from-env/user"));
}

TEST_F(RootsTest, DefaultsFollowXdgAndFhs) {
    setRoot({});
    unsetenv("DASHPORT_ROOT");
    EXPECT_EQ(machineRoot(), fs::path("/var/lib/dashport"));
    // XDG_DATA_HOME is saved and restored because setenv changes it for the whole test process.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/home/someone/data", 1);
    EXPECT_EQ(userRoot(), fs::path("/home/someone/data/dashport"));
    if (oldXdg) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(RootsTest, SpecialFoldersAreCreatedBelowTheirRoot) {
    struct Case {
        int csidl;
        fs::path expected;
    };
    // Each number is passed to specialFolder as it stands; the result must be the expected folder
    // with a trailing slash, and that folder must exist afterwards.
    const Case cases[] = {
        {0, userRoot() / "Desktop"},       {5, userRoot() / "Documents"},
        {6, userRoot() / "Favorites"},     {26, userRoot() / "AppData"},
        {28, userRoot() / "LocalAppData"}, {35, machineRoot() / "ProgramData"},
        {36, machineRoot() / "Windows"},   {37, machineRoot() / "Windows" / "System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csidl);
        EXPECT_EQ(specialFolder(c.csidl), c.expected.string() + "/");
        EXPECT_TRUE(fileInfo(c.expected.string()).directory);
    }
    EXPECT_EQ(windowsFolder(), specialFolder(36));
    EXPECT_EQ(systemFolder(), specialFolder(37));
}

TEST_F(RootsTest, UnknownOrUncreatableFolderIsEmpty) {
    EXPECT_EQ(specialFolder(99), "");
    // A plain file where the machine root's folder belongs makes creating the folder fail, and
    // that failure comes back as an empty string.
    std::ofstream(temp / "machine") << "a file where the machine root should be";
    EXPECT_EQ(specialFolder(35), "");
}

TEST_F(RootsTest, TempFolderAndTempFiles) {
    std::string folder = tempFolder();
    EXPECT_EQ(folder, (userRoot() / "tmp").string() + "/");
    EXPECT_TRUE(fileInfo(folder).directory);

    // Two files with the same prefix get different names; each starts with the folder plus the
    // prefix, ends in .tmp and is created empty.
    std::string first = createTempFile(folder, "~");
    std::string second = createTempFile(folder, "~");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(folder + "~", 0), 0u);
    EXPECT_TRUE(first.ends_with(".tmp"));
    FileInfo info = fileInfo(first);
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.size, 0u);

    // A folder that does not exist gives an empty name and is not created.
    EXPECT_EQ(createTempFile(temp / "missing", "~"), "");
}

TEST(HostExecutable, IsThisTestProgram) {
    // Only the file name is compared, since the folder the binary runs from varies.
    std::string exe = hostExecutable();
    EXPECT_TRUE(exe.ends_with("/platform_system_tests")) << exe;
}

}  // namespace
}  // namespace platform
