#pragma once
// Files and folders with the information the component asks for.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// FILETIME: 100-ns intervals since 1601-01-01 UTC.
using FileTime = uint64_t;
FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

struct FileInfo {
    bool exists = false;
    bool directory = false;
    bool readOnly = false;
    uint64_t size = 0;
    FileTime lastWrite = 0;
};

FileInfo fileInfo(const std::string& path);
bool createDirectory(const std::string& path);  // one level; false when it exists
bool removeDirectory(const std::string& path);  // must be empty
bool deleteFile(const std::string& path);
bool moveFile(const std::string& from, const std::string& to);  // fails when `to` exists

struct DirectoryEntry {
    std::string name;
    bool directory = false;
};
// Entries of a folder whose names match a pattern with "*" and "?" ("*.*" matches every name,
// as on Windows, also names without a dot). "." and ".." are listed, as the component expects.
// False when the folder cannot be listed.
bool listDirectory(const std::string& folder, const std::string& pattern,
                   std::vector<DirectoryEntry>& out);

}  // namespace platform
