/*
 * Unpacks a structured-storage package into a folder. The optional "session" stream holds a
 * session-key blob. The package key is imported first so that blob can be unwrapped. Unpack then
 * walks the storages recursively, making each storage a folder and writing each stream as a file,
 * decrypted in 8192-byte chunks when a session key exists. ExtractPackage reads the package key
 * and hands over to ExtractPackageWithKey.
 */
#include "support/package.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/storage/storage.h"
#include "platform/strings/text.h"
#include "platform/system/files.h"
#include "support/crypto_provider.h"
#include "support/package_key.h"
#include "support/trace_channel.h"

namespace storage = platform::storage;

namespace {

// Every storage and stream here is opened read-only and exclusive.
constexpr uint32_t kReadExclusive = storage::STGM_READ | storage::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kChunkSize = 8192;
constexpr HRESULT E_ACCESSDENIED = hresult(0x80070005);

// Closes the file on every way out.
class OutputFile {
public:
    // O_TRUNC replaces an existing file; the 0666 mode is reduced by the process umask.
    explicit OutputFile(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}
    ~OutputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(const uint8_t* data, size_t size) {
        // Partial writes continue and interrupted ones are retried. A write of 0 bytes counts as
        // failure, so the loop cannot spin.
        while (size > 0) {
            ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= size_t(written);
        }
        return true;
    }

private:
    int fd_;
};

// A name that could reach outside the folder it is unpacked into.
bool IsUnsafeName(const std::u16string& name) {
    // Separators or a "." or ".." name could leave the target folder, and a zero character would
    // cut the name short as a C string; "../x" is rejected for its "/".
    return name == u"." || name == u".." || name.find_first_of(u"/\\") != std::u16string::npos ||
           name.find(u'\0') != std::u16string::npos;
}

std::string Printable(const std::u16string& name) {
    std::string text;
    // Control characters become "?" so a name cannot break the trace line.
    for (char c : platform::toUtf8(name)) text += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return text;
}

HRESULT UnpackStream(storage::Storage& parent, const storage::ElementInfo& element,
                     const std::string& path, platform::crypto::Key* sessionKey, uint8_t* buffer) {
    std::unique_ptr<storage::Stream> stream;
    // A stream that cannot be opened is skipped and counts as success.
    if (FAILED(parent.openStream(element.name, kReadExclusive, stream))) return S_OK;
    OutputFile file(path);
    if (!file.isOpen()) return E_ACCESSDENIED;
    // Counting down from the size shows which chunk is last. A 20000-byte stream reads 8192, 8192,
    // then 3616, and only that last chunk gets the final flag.
    uint64_t remaining = stream->size();
    while (remaining > 0) {
        uint32_t done = 0;
        if (HRESULT hr = stream->read(buffer, kChunkSize, done); FAILED(hr)) return hr;
        // A read that returns nothing before the size is reached would otherwise loop forever.
        if (done == 0) return storage::STG_E_READFAULT;
        remaining -= done;
        // Without a session key, the bytes are written as stored.
        if (sessionKey && !sessionKey->decrypt(remaining == 0, buffer, done)) return E_FAIL;
        if (!file.write(buffer, done)) return E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT Unpack(storage::Storage& from, const std::string& folder, platform::crypto::Key* sessionKey,
               uint8_t* buffer) {
    // The first failure stops the whole walk and is handed up.
    for (const storage::ElementInfo& element : from.elements()) {
        if (IsUnsafeName(element.name)) {
            TraceChannel("GUIDP_MAIN",
                         "Package element \"%s\" skipped: its name is not a file name",
                         Printable(element.name).c_str());
            continue;
        }
        std::string path = folder + "/" + platform::toUtf8(element.name);
        if (!element.isStorage) {
            if (HRESULT hr = UnpackStream(from, element, path, sessionKey, buffer); FAILED(hr))
                return hr;
            continue;
        }
        // The result is not checked; an existing folder is reused.
        platform::createDirectory(path);
        std::unique_ptr<storage::Storage> child;
        if (HRESULT hr = from.openStorage(element.name, kReadExclusive, child); FAILED(hr))
            return hr;
        if (HRESULT hr = Unpack(*child, path, sessionKey, buffer); FAILED(hr)) return hr;
    }
    return S_OK;
}

// Reads the "session" stream's blob and unwraps it; `sessionKey` stays null without one.
HRESULT ReadSessionKey(storage::Storage& root, CryptoProvider& provider,
                       const std::vector<uint8_t>& packageKey, KeyHandle& sessionKey,
                       KeyHandle& importedPackageKey) {
    std::unique_ptr<storage::Stream> session;
    // A package without a session stream unpacks unencrypted, with sessionKey left null.
    if (FAILED(root.openStream(kSessionStreamName, kReadExclusive, session))) return S_OK;
    // The imported package key is kept in the caller's handle, so it stays in the context while
    // the session blob is unwrapped.
    importedPackageKey = provider.ImportKey(packageKey.data(), uint32_t(packageKey.size()), false);
    uint8_t lengthBytes[4] = {};
    uint32_t done = 0;
    if (HRESULT hr = session->read(lengthBytes, 4, done); FAILED(hr)) return hr;
    uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                      uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
    // No more than the stream holds; a length beyond it reads short and does not import.
    std::vector<uint8_t> blob(std::min<uint64_t>(length, session->size()));
    if (HRESULT hr = session->read(blob.data(), uint32_t(blob.size()), done); FAILED(hr)) return hr;
    // The blob keeps only the bytes actually read, so a too-large length yields a short blob.
    blob.resize(done);
    // The package key is checked only after both reads, so read errors are reported first.
    if (!importedPackageKey) return E_FAIL;
    sessionKey = provider.ImportKey(blob.data(), uint32_t(blob.size()), false);
    return sessionKey ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ExtractPackageWithKey(const std::string& packagePath, const std::string& storageName,
                              const std::string& targetFolder,
                              const std::vector<uint8_t>& packageKey) {
    // This is the user's key set on the package container.
    CryptoProvider provider(kPackageContainer);
    std::unique_ptr<storage::Storage> root;
    if (HRESULT hr = storage::Storage::open(packagePath, kReadExclusive, root); FAILED(hr))
        return hr;
    KeyHandle sessionKey, importedPackageKey;
    if (HRESULT hr = ReadSessionKey(*root, provider, packageKey, sessionKey, importedPackageKey);
        FAILED(hr))
        return hr;

    storage::Storage* chosen = root.get();
    std::unique_ptr<storage::Storage> named;
    // An empty storageName unpacks the root. A named storage that is missing returns S_OK with
    // nothing unpacked.
    if (!storageName.empty()) {
        if (FAILED(root->openStorage(platform::toUtf16(storageName), kReadExclusive, named)))
            return S_OK;
        chosen = named.get();
    }
    // One buffer per unpacking rather than one for the process: unpackings on two threads
    // cannot overwrite each other's data.
    std::vector<uint8_t> buffer(kChunkSize);
    Unpack(*chosen, targetFolder, sessionKey.get(), buffer.data());
    return S_OK;
}

HRESULT ExtractPackage(const std::string& packagePath, const std::string& storageName,
                       const std::string& targetFolder) {
    std::vector<uint8_t> packageKey;
    // The key is read from package_key, and the extraction itself is the same as with a key given
    // by the caller.
    ReadPackageKey(packageKey);
    return ExtractPackageWithKey(packagePath, storageName, targetFolder, packageKey);
}
