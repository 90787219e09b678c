/*
 * Tests FilePath, which keeps a path as drive, directory, name and extension. It checks how
 * strings with either separator are split, how directories are appended and file names replaced,
 * and how the on-disk helpers create folders, resolve folder kinds and numbered special folders,
 * and make temporary files.
 */
#include "support/file_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/files.h"
#include "platform/system/roots.h"
#include "support/tests/temp_root.h"

namespace {

struct SplitCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

TEST(FilePathSplit, TakesTheExtensionFromTheLastDotOfTheLastComponent) {
    // Backslashes come out as slashes. A dot inside the directory is not an extension, and a name
    // that starts with a dot is all extension: "log/.hidden" splits into "log/", "" and ".hidden".
    const SplitCase cases[] = {
        {"/data/phb/tpb.txt", "/data/phb/", "tpb", ".txt"},
        {"y.tar.gz", "", "y.tar", ".gz"},
        {"\\Data\\Phb\\", "/Data/Phb/", "", ""},
        {"/a.b/file", "/a.b/", "file", ""},
        {"log/.hidden", "log/", "", ".hidden"},
        {"noext", "", "noext", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FilePath path(c.path);
        EXPECT_EQ(path.Drive(), "");
        EXPECT_EQ(path.Directory(), c.directory);
        EXPECT_EQ(path.Name(), c.name);
        EXPECT_EQ(path.Extension(), c.extension);
        EXPECT_EQ(path.FullPath(), std::string(c.directory) + c.name + c.extension);
    }
}

TEST(FilePathAppendDir, EndsTheDirectoryWithOneSeparator) {
    FilePath path("/root/");
    // Backslashes in the appended text become slashes, and exactly one separator ends the
    // directory even when the text already ends with one.
    path.AppendDir("Orvanto\\Orvanto_Software_5");
    EXPECT_EQ(path.Directory(), "/root/Orvanto/Orvanto_Software_5/");
    path.AppendDir("a/b");
    path.AppendDir("c/");
    EXPECT_EQ(path.FullPath(), "/root/Orvanto/Orvanto_Software_5/a/b/c/");

    FilePath relative;
    relative.AppendDir("log");
    EXPECT_EQ(relative.FullPath(), "log/");
    FilePath empty;
    empty.AppendDir("");
    // Appending an empty directory to an empty path leaves it empty instead of adding "/".
    EXPECT_EQ(empty.FullPath(), "");
}

TEST(FilePathSetFileName, KeepsTheDirectory) {
    FilePath path("/a/b/old.txt");
    // Only the argument's last component is used; everything before its last separator is dropped.
    path.SetFileName("C:\\x\\new.tar.gz");
    EXPECT_EQ(path.FullPath(), "/a/b/new.tar.gz");
    EXPECT_EQ(path.Name(), "new.tar");
    path.SetFileName("");
    EXPECT_EQ(path.FullPath(), "/a/b/");
}

TEST(FilePathDirectoryPart, KeepsOrDropsTheFinalSeparator) {
    FilePath path("/a/b/file.txt");
    EXPECT_EQ(path.DirectoryPart(true), "/a/b/");
    EXPECT_EQ(path.DirectoryPart(false), "/a/b");
    EXPECT_EQ(FilePath("file.txt").DirectoryPart(false), "");
}

class FilePathOnDiskTest : public ::testing::Test {
protected:
    TempRoot root;
};

TEST_F(FilePathOnDiskTest, CreateDirectoriesCreatesEveryMissingLevel) {
    // The doubled slash does not keep the folders a, b and c from being made.
    FilePath path(root / "a/b//c/file.txt");
    EXPECT_FALSE(path.Exists());
    EXPECT_TRUE(path.CreateDirectories());
    EXPECT_TRUE(platform::fileInfo(root / "a/b/c").directory);
    // Only folders are created, and a second call on folders that already exist still succeeds.
    EXPECT_FALSE(path.Exists());  // only the folders
    EXPECT_TRUE(FilePath(path.DirectoryPart(true)).Exists());
    EXPECT_TRUE(path.CreateDirectories());
}

TEST_F(FilePathOnDiskTest, CreateDirectoriesStopsAtTheFirstFailure) {
    std::ofstream(root / "blocker") << "a file in the way";
    FilePath path(root / "blocker/sub/deeper/");
    // A regular file where a folder is needed ends the work, and nothing is created below it.
    EXPECT_FALSE(path.CreateDirectories());
    EXPECT_FALSE(platform::fileInfo(root / "blocker/sub").exists);
}

TEST_F(FilePathOnDiskTest, SpecialFolderByNumber) {
    // The numeric constructor gives the same path as platform::specialFolder, and an unknown
    // number gives an empty path.
    FilePath common(35);
    EXPECT_EQ(common.FullPath(), platform::specialFolder(35));
    EXPECT_EQ(common.Name(), "");
    FilePath unknown(99);
    EXPECT_EQ(unknown.FullPath(), "");
}

TEST_F(FilePathOnDiskTest, FolderKinds) {
    const std::string exe = platform::hostExecutable();
    struct Case {
        FolderKind kind;
        std::string expected;
    };
    // The host folder is the executable's path up to and including its last slash; an unknown kind
    // gives an empty path.
    const Case cases[] = {
        {FolderKind::HostExecutable, exe},
        {FolderKind::HostFolder, exe.substr(0, exe.rfind('/') + 1)},
        {FolderKind::WindowsFolder, platform::windowsFolder()},
        {FolderKind::SystemFolder, platform::systemFolder()},
        {FolderKind::TempFolder, platform::tempFolder()},
        {FolderKind::Desktop, platform::specialFolder(0)},
        {FolderKind::Favorites, platform::specialFolder(6)},
        {static_cast<FolderKind>(42), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(FilePath(c.kind).FullPath(), c.expected);
    }
    // The executable's file name has no extension, so all of it is the name.
    EXPECT_EQ(FilePath(FolderKind::HostExecutable).Name(), "support_tests");
}

TEST_F(FilePathOnDiskTest, TempFileIsFreshAndExists) {
    FilePath first(FolderKind::TempFile);
    FilePath second(FolderKind::TempFile);
    EXPECT_EQ(first.Directory(), platform::tempFolder());
    EXPECT_TRUE(first.Name().starts_with("~"));
    EXPECT_EQ(first.Extension(), ".tmp");
    EXPECT_TRUE(first.Exists());
    // Each temporary file is created on disk under a fresh name.
    EXPECT_NE(first.FullPath(), second.FullPath());
}

}  // namespace
