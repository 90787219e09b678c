/*
 * Loads the package key: ReadPackageKey takes the key file's path from the Oberfläche component's
 * settings and passes it to ReadKeyFile. ReadKeyFile reads the whole file, but only after it has
 * checked the file's type, size, owner and write bits.
 */
#include "support/package_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/settings_key.h"

namespace {

// A PRIVATEKEYBLOB of a 16384-bit key is 9236 bytes.
constexpr off_t kMaxKeyFileSize = 16384;

}  // namespace

bool ReadKeyFile(const std::string& path, std::vector<uint8_t>& blob) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    // If any check fails, ok is false, the buffer gets size zero and the loop is skipped. An end
    // of file before st_size bytes (count 0) also fails, and every failure leaves the blob empty.
    // An empty regular file reads as true.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxKeyFileSize &&
              info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    blob.assign(ok ? size_t(info.st_size) : 0, 0);
    size_t done = 0;
    while (ok && done < blob.size()) {
        ssize_t count = ::read(fd, blob.data() + done, blob.size() - done);
        if (count < 0 && errno == EINTR) continue;
        ok = count > 0;
        if (ok) done += size_t(count);
    }
    ::close(fd);
    if (!ok) blob.clear();
    return ok;
}

bool ReadPackageKey(std::vector<uint8_t>& blob) {
    SettingsKey component(ComponentKeyPath(kComponentOberflaeche));
    std::string path = component.ReadString(nullptr, kPackageKeyFileValue);
    return !path.empty() && ReadKeyFile(path, blob);
}
