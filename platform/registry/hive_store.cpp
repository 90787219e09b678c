#include "platform/registry/hive_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/registry/reg_file.h"
#include "platform/system/debug_output.h"

namespace platform::registry {
namespace {

namespace fs = std::filesystem;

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

// A user's hive is the user's alone; machine hives are readable by every user of the machine.
constexpr mode_t kUserHiveMode = 0600;
constexpr mode_t kMachineHiveMode = 0644;

mode_t newFileMode(Root root) {
    return root == Root::CurrentUser ? kUserHiveMode : kMachineHiveMode;
}

// The user hive is always the user's alone, whatever mode an older file had; a machine hive
// keeps the mode it was given.
mode_t modeFor(Root root, const fs::path& file) {
    if (root == Root::CurrentUser) return kUserHiveMode;
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : kMachineHiveMode;
}

// The lock lives in a sibling file that is never replaced, so every writer locks the same inode.
bool lockHive(Root root, const fs::path& file, FileDescriptor& lock, std::string& error) {
    std::error_code created;
    fs::create_directories(file.parent_path(), created);
    if (created) {
        error = file.parent_path().string() + ": cannot create the folder: " + created.message();
        return false;
    }
    fs::path lockFile = file;
    lockFile += ".lock";
    FileDescriptor fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, newFileMode(root)));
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

bool syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder; the rename is then as durable as they allow.
    return fd.valid() && (::fsync(fd.get()) == 0 || errno == EINVAL);
}

// One hive on its way to the disk: locked, read, changed, then written beside the hive file
// and renamed over it.
struct HiveWrite {
    Root root = Root::LocalMachine;
    fs::path file;
    FileDescriptor lock;
    Hive hive;
    std::string text;
    std::string temp;  // the written temporary file, until it is renamed
};

// A synced temporary file in the hive's folder, so that the rename is the only step left.
bool writeTemporary(HiveWrite& write, std::string& error) {
    std::string temp = write.file.string() + ".tmp.XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) {
        error = describe(write.file.parent_path(), "cannot create a temporary file", errno);
        return false;
    }
    bool written = writeAll(fd.get(), write.text) &&
                   ::fchmod(fd.get(), modeFor(write.root, write.file)) == 0 &&
                   ::fsync(fd.get()) == 0 && fd.close() == 0;
    if (!written) {
        int cause = errno;
        ::unlink(temp.c_str());
        error = describe(write.file, "cannot write", cause);
        return false;
    }
    write.temp = std::move(temp);
    return true;
}

void removeTemporaries(std::vector<HiveWrite>& writes) {
    for (HiveWrite& write : writes) {
        if (!write.temp.empty()) ::unlink(write.temp.c_str());
        write.temp.clear();
    }
}

using HiveChanges = std::map<Root, std::vector<HiveChange>>;

// Locks every hive first, in one order for every writer so that two batches never wait for
// each other; then reads and changes them all, so that a change that fails writes nothing;
// then writes every new file before renaming any, so that a full disk or a read-only folder
// leaves every hive as it was. Each rename replaces one hive atomically.
// `replayed`: the changes were applied once already, to the batch's copy.
Status writeHives(const HiveChanges& changes, bool replayed, std::string& error) {
    std::vector<HiveWrite> writes;
    for (const auto& [root, list] : changes) {
        HiveWrite& write = writes.emplace_back();
        write.root = root;
        write.file = hiveFile(root);
        if (!lockHive(root, write.file, write.lock, error)) return Status::IoError;
    }
    for (HiveWrite& write : writes) {
        HiveSnapshot current = loadFile(write.root, write.file);
        if (current.status != Status::Ok) {
            error = current.error;
            return current.status;
        }
        write.hive = *current.hive;
        for (const HiveChange& change : changes.at(write.root)) {
            if (Status status = change(write.hive); status != Status::Ok) {
                if (replayed) error = write.file.string() + ": changed meanwhile by another writer";
                return status;
            }
        }
        write.text = formatRegFile(write.hive, rootName(write.root));
    }
    for (HiveWrite& write : writes) {
        if (!writeTemporary(write, error)) {
            removeTemporaries(writes);
            return Status::IoError;
        }
    }
    std::set<fs::path> folders;
    for (HiveWrite& write : writes) {
        if (::rename(write.temp.c_str(), write.file.c_str()) != 0) {
            error = describe(write.file, "cannot write", errno);
            removeTemporaries(writes);
            return Status::IoError;
        }
        write.temp.clear();
        folders.insert(write.file.parent_path());
    }
    for (const fs::path& folder : folders) {
        if (!syncFolder(folder)) {
            error = describe(folder, "written but the folder cannot be synced", errno);
            return Status::IoError;
        }
    }
    for (HiveWrite& write : writes) {
        remember(write.root, write.file, std::move(write.text), std::move(write.hive));
    }
    return Status::Ok;
}

// A batch's copy of one hive, which reads on its thread see, and the changes that made it.
struct PendingHive {
    std::shared_ptr<Hive> hive;
    std::vector<HiveChange> changes;
};
using PendingHives = std::map<Root, PendingHive>;

// This thread's batch: its pending hives, and what they were when each inner batch began.
struct Batch {
    PendingHives pending;
    std::vector<PendingHives> savepoints;
    bool open() const { return !savepoints.empty(); }
};

Batch& threadBatch() {
    thread_local Batch batch;
    return batch;
}

Status updateInBatch(Batch& batch, Root root, const HiveChange& change, std::string& error) {
    auto found = batch.pending.find(root);
    if (found == batch.pending.end()) {
        HiveSnapshot current = loadFile(root, hiveFile(root));
        if (current.status != Status::Ok) {
            error = current.error;
            return current.status;
        }
        found = batch.pending.emplace(root, PendingHive{std::make_shared<Hive>(*current.hive), {}})
                    .first;
    }
    PendingHive& pending = found->second;
    // A reader's snapshot or a savepoint may share the copy; they keep what they saw.
    if (pending.hive.use_count() > 1) pending.hive = std::make_shared<Hive>(*pending.hive);
    Status status = change(*pending.hive);
    if (status == Status::Ok) pending.changes.push_back(change);
    return status;
}

}  // namespace

HiveSnapshot loadHive(Root root) {
    const Batch& batch = threadBatch();
    if (auto found = batch.pending.find(root); found != batch.pending.end()) {
        return {found->second.hive, Status::Ok, {}};
    }
    return loadFile(root, hiveFile(root));
}

Status updateHive(Root root, const HiveChange& change, std::string& error) {
    Batch& batch = threadBatch();
    if (batch.open()) return updateInBatch(batch, root, change, error);
    return writeHives({{root, {change}}}, false, error);
}

void beginBatch() {
    Batch& batch = threadBatch();
    batch.savepoints.push_back(batch.pending);
}

Status endBatch(bool commit, std::string& error) {
    Batch& batch = threadBatch();
    if (!batch.open()) return Status::Ok;
    PendingHives before = std::move(batch.savepoints.back());
    batch.savepoints.pop_back();
    if (!commit) {
        batch.pending = std::move(before);
        return Status::Ok;
    }
    if (batch.open()) return Status::Ok;
    HiveChanges changes;
    for (auto& [root, pending] : batch.pending) changes.emplace(root, std::move(pending.changes));
    batch.pending.clear();
    return changes.empty() ? Status::Ok : writeHives(changes, true, error);
}

}  // namespace platform::registry
