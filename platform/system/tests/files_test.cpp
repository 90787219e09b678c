/*
 * Checks the file helpers against real files in a temporary folder: conversion of Unix time to
 * FileTime, fileInfo for files, folders and missing paths, one-level folder creation, deletion
 * that refuses folders and non-empty folders, moves that never overwrite, and listDirectory's
 * Windows wildcard matching. Listing matches case-insensitively, includes "." and "..", marks a
 * symbolic link to a folder as no folder, and clears the output when it fails.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/system/tests/temp_folder.h"

namespace platform {
namespace {

using ::testing::ElementsAreArray;

TEST(FileTime, ConvertsFromUnixTime) {
    EXPECT_EQ(fileTimeFromUnix(0, 0), 116444736000000000u);
    // 2001-09-09 01:46:40.123456789 UTC; the last two digits fall below 100 ns.
    EXPECT_EQ(fileTimeFromUnix(1000000000, 123456789), 126444736001234567u);
    // Times at or before FileTime zero clamp to 0 rather than wrapping below it.
    EXPECT_EQ(fileTimeFromUnix(-11644473600, 0), 0u);
    EXPECT_EQ(fileTimeFromUnix(-11644473601, 0), 0u);
}

class FilesTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content) {
        std::string path = temp / name;
        std::ofstream(path) << content;
        return path;
    }
    testing::TempFolder temp;
};

TEST_F(FilesTest, FileInfoOfAFile) {
    std::string path = write("data.bin", "12345");
    // utimensat takes access time then modification time; only the second, with its nanoseconds,
    // shows up as lastWrite.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    FileInfo info = fileInfo(path);
    EXPECT_TRUE(info.exists);
    EXPECT_FALSE(info.directory);
    EXPECT_FALSE(info.readOnly);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.lastWrite, 126444736001234567u);

    // Mode 0444 removes every write bit; fileInfo then reports the file read-only.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(fileInfo(path).readOnly);
}

TEST_F(FilesTest, FileInfoOfFolderAndMissingPath) {
    FileInfo folder = fileInfo(temp.path().string());
    EXPECT_TRUE(folder.exists);
    EXPECT_TRUE(folder.directory);
    EXPECT_FALSE(fileInfo(temp / "missing").exists);
    // An empty path counts as missing.
    EXPECT_FALSE(fileInfo("").exists);
}

TEST_F(FilesTest, CreateAndRemoveDirectories) {
    std::string sub = temp / "sub";
    EXPECT_TRUE(createDirectory(sub));
    EXPECT_FALSE(createDirectory(sub));
    // Fails because the parent "a" does not exist.
    EXPECT_FALSE(createDirectory(temp / "a/b"));  // one level only
    write("sub/file", "x");
    EXPECT_FALSE(removeDirectory(sub));
    // deleteFile refuses a folder, as removeDirectory refuses one that is not empty.
    EXPECT_FALSE(deleteFile(sub));
    EXPECT_TRUE(deleteFile(sub + "/file"));
    EXPECT_FALSE(deleteFile(sub + "/file"));
    EXPECT_TRUE(removeDirectory(sub));
    EXPECT_FALSE(fileInfo(sub).exists);
}

TEST_F(FilesTest, MoveFileNeverReplacesTheTarget) {
    std::string from = write("from", "moved");
    std::string to = write("to", "kept");
    EXPECT_FALSE(moveFile(from, to));
    // Sizes 5 and 4 show that the refused move changed neither file.
    EXPECT_EQ(fileInfo(from).size, 5u);
    EXPECT_EQ(fileInfo(to).size, 4u);

    std::string fresh = temp / "fresh";
    EXPECT_TRUE(moveFile(from, fresh));
    EXPECT_FALSE(fileInfo(from).exists);
    EXPECT_EQ(fileInfo(fresh).size, 5u);
    EXPECT_FALSE(moveFile(temp / "missing", temp / "other"));
}

class ListDirectoryTest : public FilesTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "b.TXT", "noext", "c.tar.gz", "ä.txt"}) write(name, "");
        ASSERT_TRUE(createDirectory(temp / "sub"));
        // "loop" points back at the folder itself; the listing must report it without following
        // it.
        ASSERT_EQ(symlink(temp.path().c_str(), (temp / "loop").c_str()), 0);
    }
    std::vector<std::string> names(const std::string& pattern) {
        std::vector<DirectoryEntry> entries;
        EXPECT_TRUE(listDirectory(temp.path().string(), pattern, entries));
        std::vector<std::string> result;
        for (const auto& entry : entries) result.push_back(entry.name);
        // Sorted so the expectations do not depend on listing order; byte order puts "." and ".."
        // first and the non-ASCII "ä.txt" last.
        std::sort(result.begin(), result.end());
        return result;
    }
};

TEST_F(ListDirectoryTest, MatchesWindowsWildcards) {
    const std::vector<std::string> all = {".",    "..",    "a.txt", "b.TXT", "c.tar.gz",
                                          "loop", "noext", "sub",   "ä.txt"};
    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    };
    // "*.*" also matches names without a dot, "?" matches "ä" as a single character although UTF-8
    // stores it in two bytes, "NOEXT" and "*.txt" ignore case, and the empty pattern matches
    // nothing.
    const Case cases[] = {
        {"*.*", all},
        {"*", all},
        {"*.txt", {"a.txt", "b.TXT", "ä.txt"}},
        {"?.txt", {"a.txt", "b.TXT", "ä.txt"}},
        {"*.gz", {"c.tar.gz"}},
        {"*.tar.*", {"c.tar.gz"}},
        {"NOEXT", {"noext"}},
        {"s?b", {"sub"}},
        {"*x*t", {"a.txt", "b.TXT", "noext", "ä.txt"}},
        {"z*", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_THAT(names(c.pattern), ElementsAreArray(c.expected));
    }
}

TEST_F(ListDirectoryTest, MarksRealFoldersOnly) {
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(listDirectory(temp.path().string(), "*", entries));
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        bool folder = entry.name == "." || entry.name == ".." || entry.name == "sub";
        EXPECT_EQ(entry.directory, folder);  // "loop" links to a folder but is no folder
    }
}

TEST_F(FilesTest, ListingAMissingFolderFails) {
    // The stale entry shows that a failed listing leaves the output empty rather than untouched.
    std::vector<DirectoryEntry> entries{{"stale", false}};
    EXPECT_FALSE(listDirectory(temp / "missing", "*.*", entries));
    EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace platform
