#include "support/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/system/files.h"
#include "platform/system/roots.h"
#include "support/file_path.h"

namespace {

constexpr size_t kCopyBlockSize = 1024;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A name no file in `folder` has yet. The file made to reserve it is removed again, because the
// move that follows never replaces a file.
std::string UniqueNameBeside(const std::string& path) {
    std::string folder = FilePath(path).DirectoryPart(true);
    std::string name = platform::createTempFile(folder, "~");
    if (!name.empty()) platform::deleteFile(name);
    return name;
}

// Skips to the first line feed at or after `minimumSize` bytes before the end, then copies the
// rest. False when there is no such line feed or a read or write fails.
bool CopyLastPart(FILE* from, FILE* to, int32_t minimumSize) {
    if (std::fseek(from, -static_cast<long>(minimumSize), SEEK_END) != 0) return false;
    for (int c = std::getc(from); c != '\n'; c = std::getc(from)) {
        if (c == EOF) return false;
    }
    char block[kCopyBlockSize];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, from)) > 0) {
        if (std::fwrite(block, 1, read, to) != read) return false;
    }
    return !std::ferror(from);
}

// Flushes and commits the new file, so that the old one may go.
bool Commit(File file) {
    bool committed = std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
    return std::fclose(file.release()) == 0 && committed;
}

}  // namespace

bool AppendToTraceFile(const std::string& path, std::string_view text) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    return close(fd) == 0 && written;
}

void CheckTraceFileSize(const std::string& path, int32_t minimumSize, int32_t maximumSize) {
    if (maximumSize <= 0) return;
    platform::FileInfo info = platform::fileInfo(path);
    if (!info.exists || info.directory) return;
    if (info.size >= static_cast<uint64_t>(maximumSize)) CutTraceFile(path, minimumSize);
}

bool CutTraceFile(const std::string& path, int32_t minimumSize) {
    std::string moved = UniqueNameBeside(path);
    if (moved.empty() || !platform::moveFile(path, moved)) return false;
    File from(std::fopen(moved.c_str(), "re"));
    if (!from) return false;
    File to(std::fopen(path.c_str(), "we"));
    if (!to) return false;
    if (!CopyLastPart(from.get(), to.get(), minimumSize)) return false;
    if (!Commit(std::move(to))) return false;
    from.reset();
    return platform::deleteFile(moved);
}
