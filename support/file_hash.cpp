/*
 * Reads hash files and computes a file's MD5 with a hash from the package container's context. The
 * file is read through a raw descriptor in large pieces. The hash file holds a 4-byte
 * little-endian length and then the value, and CheckMd5 compares that stored value with a freshly
 * computed one.
 */
#include "support/file_hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "support/crypto_provider.h"

namespace crypto = platform::crypto;

namespace {

// Larger reads than the hash's 4096-byte steps cost fewer system calls; the value is the same.
constexpr size_t kReadSize = 1 << 16;
// No hash value is longer; a length field beyond it is not a hash file's.
constexpr uint32_t kMaxHashSize = 64;

// Owns one read-only descriptor and closes it on every way out. O_CLOEXEC keeps it from being
// inherited by child processes.
class InputFile {
public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Bytes read, 0 at the end, -1 on an error.
    ssize_t read(void* buffer, size_t size) {
        // Interrupted reads are retried, so a signal does not end the read early.
        for (;;) {
            ssize_t count = ::read(fd_, buffer, size);
            if (count >= 0 || errno != EINTR) return count;
        }
    }
    // Short reads are continued. Reaching the end or an error first gives false, so a truncated
    // file fails.
    bool readExactly(void* buffer, size_t size) {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        while (size > 0) {
            ssize_t count = read(out, size);
            if (count <= 0) return false;
            out += count;
            size -= size_t(count);
        }
        return true;
    }

private:
    int fd_;
};

bool ReadHashFile(const std::string& path, std::vector<uint8_t>& value) {
    InputFile file(path);
    uint8_t lengthBytes[4];
    if (!file.isOpen() || !file.readExactly(lengthBytes, 4)) return false;
    // Little-endian: the bytes 10 00 00 00 give 16.
    uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                      uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
    // The bound is checked before resizing; a length of 0 reads as an empty value, which never
    // equals a computed MD5.
    if (length > kMaxHashSize) return false;
    value.resize(length);
    return file.readExactly(value.data(), length);
}

bool HashFile(InputFile& file, crypto::Hash& hash) {
    std::vector<uint8_t> buffer(kReadSize);
    for (;;) {
        // Reads continue until read returns 0; the hash is updated with each piece in order.
        ssize_t count = file.read(buffer.data(), buffer.size());
        if (count < 0) return false;
        if (count == 0) return true;
        if (!hash.update(buffer.data(), size_t(count))) return false;
    }
}

}  // namespace

bool Md5OfFile(const std::string& dataFile, std::vector<uint8_t>& value) {
    // The data file is opened before the provider, whose constructor can create the key container.
    InputFile file(dataFile);
    if (!file.isOpen()) return false;
    CryptoProvider provider(kPackageContainer);
    std::unique_ptr<crypto::Hash> hash;
    if (!provider.Context() || FAILED(provider.Context()->createHash(crypto::CALG_MD5, hash)))
        return false;
    return HashFile(file, *hash) && hash->value(value);
}

bool CheckMd5(const std::string& hashFile, const std::string& dataFile) {
    std::vector<uint8_t> expected, actual;
    // Both values must be obtained; vector equality compares their lengths and their bytes.
    if (!ReadHashFile(hashFile, expected) || !Md5OfFile(dataFile, actual)) return false;
    return expected == actual;
}

bool WriteMd5File(const std::string& dataFile, const std::string& hashFile) {
    std::vector<uint8_t> value;
    if (!Md5OfFile(dataFile, value)) return false;
    uint32_t length = uint32_t(value.size());
    // Same layout as ReadHashFile reads: 4 length bytes plus 16 MD5 bytes, 20 in all.
    uint8_t lengthBytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                              uint8_t(length >> 24)};
    std::ofstream file(hashFile, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(lengthBytes), 4);
    file.write(reinterpret_cast<const char*>(value.data()), std::streamsize(value.size()));
    file.close();
    // Closing before fail() also catches a failed flush.
    return !file.fail();
}
