#include "platform/registry/hive_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/registry/reg_file.h"
#include "platform/system/debug_output.h"

namespace platform::registry {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewHiveMode = 0644;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor() { close(); }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Zero or -1 with errno, as close(2); a failed close of written data is a failed write.
    int close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

std::string describe(const fs::path& file, std::string_view what, int error) {
    return file.string() + ": " + std::string(what) + ": " + std::generic_category().message(error);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readWholeFile(const fs::path& file, std::string& text, int& error) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[16384];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) return ReadResult::Ok;
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = errno;
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// The last parsed content of each hive; keyed by the text itself, so a snapshot always belongs
// to exactly the bytes on disk, whatever the file system's time stamp granularity.
struct CachedHive {
    fs::path file;
    std::string text;
    HiveSnapshot snapshot;
};

struct HiveCache {
    std::mutex mutex;
    std::optional<CachedHive> cached;
};

HiveCache& cacheOf(Root root) {
    static HiveCache caches[3];
    return caches[static_cast<size_t>(root)];
}

HiveSnapshot emptySnapshot(Status status = Status::Ok, std::string error = {}) {
    return {std::make_shared<const Hive>(), status, std::move(error)};
}

HiveSnapshot parseSnapshot(Root root, const fs::path& file, std::string_view text) {
    auto hive = std::make_shared<Hive>();
    RegFileError error;
    if (parseRegFile(text, rootName(root), *hive, error)) return {std::move(hive), Status::Ok, {}};
    return emptySnapshot(Status::Malformed,
                         file.string() + ":" + std::to_string(error.line) + ": " + error.message);
}

HiveSnapshot loadFile(Root root, const fs::path& file) {
    std::string text;
    int error = 0;
    switch (readWholeFile(file, text, error)) {
        case ReadResult::Missing:
            return emptySnapshot();
        case ReadResult::Failed:
            return emptySnapshot(Status::IoError, describe(file, "cannot read", error));
        case ReadResult::Ok:
            break;
    }
    HiveSnapshot snapshot;
    {
        HiveCache& cache = cacheOf(root);
        std::lock_guard lock(cache.mutex);
        if (cache.cached && cache.cached->file == file && cache.cached->text == text) {
            return cache.cached->snapshot;
        }
        snapshot = parseSnapshot(root, file, text);
        cache.cached = CachedHive{file, std::move(text), snapshot};
    }
    // Outside the lock: a capture may read the registry.
    if (snapshot.status == Status::Malformed) debugOutput(snapshot.error + "\n");
    return snapshot;
}

void remember(Root root, const fs::path& file, std::string text, Hive hive) {
    HiveCache& cache = cacheOf(root);
    std::lock_guard lock(cache.mutex);
    HiveSnapshot snapshot{std::make_shared<const Hive>(std::move(hive)), Status::Ok, {}};
    cache.cached = CachedHive{file, std::move(text), std::move(snapshot)};
}

// The lock lives in a sibling file that is never replaced, so every writer locks the same inode.
bool lockHive(const fs::path& file, FileDescriptor& lock, std::string& error) {
    fs::path lockFile = file;
    lockFile += ".lock";
    FileDescriptor fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewHiveMode));
    if (!fd.valid()) {
        error = describe(lockFile, "cannot open the lock file", errno);
        return false;
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error = describe(lockFile, "cannot lock", errno);
        return false;
    }
    lock = std::move(fd);
    return true;
}

mode_t modeFor(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : kNewHiveMode;
}

bool syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder; the rename is then as durable as they allow.
    return fd.valid() && (::fsync(fd.get()) == 0 || errno == EINVAL);
}

// Temporary file in the same folder, synced, then renamed over the hive: the file is always
// either the old or the new content.
bool replaceFile(const fs::path& file, std::string_view text, std::string& error) {
    std::string temp = file.string() + ".tmp.XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) {
        error = describe(file.parent_path(), "cannot create a temporary file", errno);
        return false;
    }
    bool written = writeAll(fd.get(), text) && ::fchmod(fd.get(), modeFor(file)) == 0 &&
                   ::fsync(fd.get()) == 0 && fd.close() == 0 &&
                   ::rename(temp.c_str(), file.c_str()) == 0;
    if (!written) {
        int cause = errno;
        ::unlink(temp.c_str());
        error = describe(file, "cannot write", cause);
        return false;
    }
    if (!syncFolder(file.parent_path())) {
        error = describe(file.parent_path(), "written but the folder cannot be synced", errno);
        return false;
    }
    return true;
}

}  // namespace

HiveSnapshot loadHive(Root root) { return loadFile(root, hiveFile(root)); }

Status updateHive(Root root, const HiveChange& change, std::string& error) {
    const fs::path file = hiveFile(root);
    std::error_code created;
    fs::create_directories(file.parent_path(), created);
    if (created) {
        error = file.parent_path().string() + ": cannot create the folder: " + created.message();
        return Status::IoError;
    }
    FileDescriptor lock;
    if (!lockHive(file, lock, error)) return Status::IoError;

    HiveSnapshot current = loadFile(root, file);
    if (current.status != Status::Ok) {
        error = current.error;
        return current.status;
    }
    Hive hive = *current.hive;
    if (Status status = change(hive); status != Status::Ok) return status;
    std::string text = formatRegFile(hive, rootName(root));
    if (!replaceFile(file, text, error)) return Status::IoError;
    remember(root, file, std::move(text), std::move(hive));
    return Status::Ok;
}

}  // namespace platform::registry
