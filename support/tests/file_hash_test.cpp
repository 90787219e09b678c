/*
 * Tests CheckMd5 and WriteMd5File on hash files that hold a four-byte little-endian length
 * followed by that many digest bytes. Only a length of 16 together with the data file's matching
 * digest counts as a match.
 */
#include "support/file_hash.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string HashFile(uint32_t length, const std::string& hex) {
    // For example, HashFile(16, abcMd5) gives 10 00 00 00 and then 16 digest bytes, 20 bytes in
    // all; an odd trailing hex digit is dropped by the loop.
    std::string bytes = {char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

class FileHashTest : public ::testing::Test {
protected:
    TempRoot root;
    std::string data = root / "pushInfo.html";
    std::string hash = root / "pushInfo.md5";
};

TEST_F(FileHashTest, HashFileCases) {
    const std::string abcMd5 = "900150983cd24fb0d6963f7d28e17f72";
    struct Case {
        const char* what;
        const char* data;  // null: no data file
        std::string hashFile;
        bool expected;
    };
    // Each case changes one thing: the length field, the data, a truncated 19-byte or length-only
    // hash file, or a missing data file.
    std::vector<Case> cases = {
        {"matching", "abc", HashFile(16, abcMd5), true},
        {"length field 15", "abc", HashFile(15, abcMd5), false},
        {"length field 17", "abc", HashFile(17, abcMd5 + "00"), false},
        {"other value", "abd", HashFile(16, abcMd5), false},
        {"empty data file", "", HashFile(16, "d41d8cd98f00b204e9800998ecf8427e"), true},
        {"truncated hash file", "abc", HashFile(16, abcMd5).substr(0, 19), false},
        {"length only", "abc", HashFile(16, ""), false},
        {"huge length field", "abc", HashFile(0xFFFFFFFF, abcMd5), false},
        {"no data file", nullptr, HashFile(16, abcMd5), false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(data);
        if (c.data) Write(data, c.data);
        Write(hash, c.hashFile);
        EXPECT_EQ(CheckMd5(hash, data), c.expected) << c.what;
    }
    // Without a hash file the check fails as well.
    std::filesystem::remove(hash);
    EXPECT_FALSE(CheckMd5(hash, data));
}

TEST_F(FileHashTest, WrittenHashFilesAreTwentyBytesAndCheckLargeFiles) {
    // Larger than the read buffer and not a multiple of it.
    Write(data, package_maker::Pattern(200001, 9));
    // 200001 bytes take several buffer reads, the last of them partial; the hash file written is 4
    // + 16 = 20 bytes.
    ASSERT_TRUE(WriteMd5File(data, hash));
    EXPECT_EQ(package_maker::FileBytes(hash).size(), 20u);
    EXPECT_EQ(package_maker::FileBytes(hash).substr(0, 4), std::string("\x10\0\0\0", 4));
    EXPECT_TRUE(CheckMd5(hash, data));
    // A different pattern seed changes the content at the same size, so the old digest no longer
    // matches.
    Write(data, package_maker::Pattern(200001, 10));
    EXPECT_FALSE(CheckMd5(hash, data));
    // Hashing a data file that does not exist fails.
    EXPECT_FALSE(WriteMd5File(root / "absent", hash));
}

}  // namespace
