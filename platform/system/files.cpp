/*
 * Maps POSIX file calls onto Windows-style results: FILETIME stamps, a stat summary, one-level
 * folder creation and removal, a move that never overwrites, and a folder listing filtered by
 * wildcard. The single-path calls fail on an empty path without making a system call.
 * listDirectory passes each readdir entry through matchesWildcard and isRealDirectory.
 */
#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace platform {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;
constexpr int64_t kIntervalsPerSecond = 10000000;

// Only ASCII letters fold; every other byte must match exactly.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the UTF-8 sequence starting at `pos`, so that "?" matches one character.
size_t characterLength(std::string_view text, size_t pos) {
    // Counts the lead byte plus its continuation bytes, so the result is at least 1 even on a
    // malformed byte.
    size_t end = pos + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - pos;
}

// "*" and "?" wildcards, ASCII letters compared without case as Windows file names are.
bool matchesWildcard(std::string_view name, std::string_view pattern) {
    // This shortcut is needed because the general matcher would demand a dot.
    if (pattern == "*.*") return true;
    size_t n = 0, p = 0;
    // starPattern points just past the latest '*', and starName is where that star's match ends.
    // On a mismatch, the star swallows one more character and matching resumes: '*c' against 'bc'
    // fails at 'b', retries from 'c' and matches.
    size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && asciiLower(pattern[p]) == asciiLower(name[n])) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern;
            starName += characterLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// A symbolic link counts as a file, so that walking a tree never leaves it through a link.
bool isRealDirectory(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // Only an unknown type costs an lstat, and lstat does not follow a link.
    if (entry.d_type != DT_UNKNOWN) return false;
    struct stat status {};
    std::string path = folder + "/" + entry.d_name;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    int64_t intervals =
        (seconds + kUnixEpochInFileTimeSeconds) * kIntervalsPerSecond + nanoseconds / 100;
    // Times before 1601 clamp to 0; Unix time 0 gives 116444736000000000.
    return intervals < 0 ? 0 : static_cast<FileTime>(intervals);
}

FileInfo fileInfo(const std::string& path) {
    FileInfo info;
    struct stat status {};
    // stat follows links, so a link reports its target; on failure every field keeps its default.
    if (path.empty() || stat(path.c_str(), &status) != 0) return info;
    info.exists = true;
    info.directory = S_ISDIR(status.st_mode);
    // The file counts as read-only only when no write bit is set at all, whoever the caller is.
    info.readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    info.size = info.directory ? 0 : static_cast<uint64_t>(status.st_size);
    info.lastWrite = fileTimeFromUnix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    return info;
}

bool createDirectory(const std::string& path) {
    return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

bool removeDirectory(const std::string& path) { return !path.empty() && rmdir(path.c_str()) == 0; }

// unlink refuses folders, as deleting a file should.
bool deleteFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

bool moveFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only a file system that lacks the flag falls back; an existing target or a missing source
    // fails here.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: check first, accepting the small race.
    struct stat status {};
    // Uses lstat, so a dangling link at the target also blocks the move.
    if (lstat(to.c_str(), &status) == 0) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool listDirectory(const std::string& folder, const std::string& pattern,
                   std::vector<DirectoryEntry>& out) {
    out.clear();
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    // Entries come in readdir's order, unsorted. `out` was cleared first, so a failed open leaves
    // it empty.
    while (const dirent* entry = readdir(dir)) {
        if (!matchesWildcard(entry->d_name, pattern)) continue;
        out.push_back({entry->d_name, isRealDirectory(folder, *entry)});
    }
    closedir(dir);
    return true;
}

}  // namespace platform
