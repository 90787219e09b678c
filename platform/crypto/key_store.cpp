/*
 * Keeps each key container as one file under the user or machine root in crypto/keys: an 8-byte
 * prefix (magic, then little-endian flags) and optionally a key blob. A newly created container
 * holds the prefix alone, which readExchangeKey reports as NTE_NO_KEY. open checks that the file
 * exists and that it and both folders above it belong to the effective user with no group or other
 * write access; read and writeExchangeKey pass through open first. Writes go to a temporary file
 * that is renamed over the container, so readers see old or new content whole.
 */
#include "platform/crypto/key_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/crypto/crypto.h"
#include "platform/system/roots.h"

namespace platform::crypto {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'D', 'P', 'K', 'C'};
constexpr size_t kPrefixSize = 8;  // magic, then 4 bytes of flags
constexpr uint32_t kExportableFlag = 1;
// A container file is a key blob and a little more; anything larger is not one of ours.
constexpr off_t kMaxFileSize = 65536;

// Container names may hold any character; file names get the safe ones only.
std::string fileNameOf(const std::string& container) {
    // Every other byte becomes '%' and two hex digits: "a b" becomes "a%20b.key".
    static const char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : container) {
        if (std::isalnum(c) || c == '_' || c == '-') {
            name += char(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    return name + ".key";
}

bool makePrivateFolder(const fs::path& folder) {
    // An existing folder is accepted, and the ownership check then rejects one that belongs to
    // someone else.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ownedPrivately(folder);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        // Interrupted writes are retried; a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

std::vector<uint8_t> prefixed(uint32_t flags, const std::vector<uint8_t>& blob) {
    std::vector<uint8_t> content(kMagic, kMagic + 4);
    // Flags are stored little-endian.
    for (int i = 0; i < 4; ++i) content.push_back(uint8_t(flags >> (8 * i)));
    content.insert(content.end(), blob.begin(), blob.end());
    return content;
}

}  // namespace

bool ownedPrivately(const fs::path& path) {
    struct stat info;
    // lstat does not follow links, so a symbolic link is neither a file nor a folder and is
    // rejected.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return false;
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

fs::path KeyStore::folder() const {
    return (machine_ ? machineRoot() : userRoot()) / "crypto" / "keys";
}

fs::path KeyStore::fileOf(const std::string& container) const {
    return folder() / fileNameOf(container);
}

HRESULT KeyStore::open(const std::string& container) const {
    fs::path file = fileOf(container);
    struct stat info;
    // A missing file is NTE_BAD_KEYSET; a file that exists but fails the ownership checks is
    // NTE_KEYSET_ENTRY_BAD.
    if (::lstat(file.c_str(), &info) != 0) return NTE_BAD_KEYSET;
    if (!ownedPrivately(folder().parent_path()) || !ownedPrivately(folder()) ||
        !ownedPrivately(file))
        return NTE_KEYSET_ENTRY_BAD;
    return S_OK;
}

HRESULT KeyStore::create(const std::string& container) const {
    std::error_code error;
    // Only the root is created here; its error is ignored because makePrivateFolder fails next if
    // the folders are not there.
    fs::create_directories(folder().parent_path().parent_path(), error);
    if (!makePrivateFolder(folder().parent_path()) || !makePrivateFolder(folder()))
        return NTE_KEYSET_ENTRY_BAD;
    fs::path file = fileOf(container);
    // O_EXCL fails when the file exists, which becomes NTE_EXISTS; the file is created readable by
    // its owner only.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? NTE_EXISTS : NTE_FAIL;
    std::vector<uint8_t> content = prefixed(0, {});
    bool ok = writeAll(fd, content.data(), content.size());
    ok = ::close(fd) == 0 && ok;
    // A half-written file is removed so that a retry can create it again.
    if (!ok) ::unlink(file.c_str());
    return ok ? S_OK : NTE_FAIL;
}

HRESULT KeyStore::remove(const std::string& container) const {
    // Any unlink failure, a missing file included, gives NTE_BAD_KEYSET.
    return ::unlink(fileOf(container).c_str()) == 0 ? S_OK : NTE_BAD_KEYSET;
}

HRESULT KeyStore::read(const std::string& container, std::vector<uint8_t>& content) const {
    if (HRESULT hr = open(container); FAILED(hr)) return hr;
    // O_NOFOLLOW refuses a symbolic link put in place after open's check.
    int fd = ::open(fileOf(container).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return NTE_BAD_KEYSET;
    struct stat info;
    // The size is checked before reading and again while reading, in case the file grows in
    // between.
    bool ok = ::fstat(fd, &info) == 0 && info.st_size <= kMaxFileSize;
    content.clear();
    uint8_t buffer[4096];
    while (ok) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        content.insert(content.end(), buffer, buffer + count);
        ok = content.size() <= size_t(kMaxFileSize);
    }
    ::close(fd);
    // A file too short for the prefix or with another magic is NTE_KEYSET_ENTRY_BAD.
    if (!ok || content.size() < kPrefixSize || std::memcmp(content.data(), kMagic, 4) != 0)
        return NTE_KEYSET_ENTRY_BAD;
    return S_OK;
}

HRESULT KeyStore::readExchangeKey(const std::string& container, std::vector<uint8_t>& blob,
                                  bool& exportable) const {
    std::vector<uint8_t> content;
    if (HRESULT hr = read(container, content); FAILED(hr)) return hr;
    if (content.size() == kPrefixSize) return NTE_NO_KEY;
    // Byte 4 is the low byte of the stored flags.
    exportable = (content[4] & kExportableFlag) != 0;
    // The blob is not parsed here; getUserKey parses it.
    blob.assign(content.begin() + kPrefixSize, content.end());
    return S_OK;
}

HRESULT KeyStore::writeExchangeKey(const std::string& container, const std::vector<uint8_t>& blob,
                                   bool exportable) const {
    if (HRESULT hr = open(container); FAILED(hr)) return hr;
    // The temporary file sits in the same folder, so the rename stays within one file system.
    std::string temp = (folder() / ".new-XXXXXX").string();
    // mkstemp replaces the X characters in the string itself, so it needs the writable buffer of
    // `temp`.
    int fd = ::mkstemp(temp.data());  // 0600
    if (fd < 0) return NTE_FAIL;
    std::vector<uint8_t> content = prefixed(exportable ? kExportableFlag : 0, blob);
    // The content is synced before the rename, so the container never points at unwritten data.
    bool ok = writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), fileOf(container).c_str()) == 0;
    // On any failure the temporary file is removed and the container file stays as it was.
    if (!ok) ::unlink(temp.c_str());
    return ok ? S_OK : NTE_FAIL;
}

}  // namespace platform::crypto
