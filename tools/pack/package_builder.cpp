/*
 * Turns a folder tree into a compound-file package. BuildPackage optionally makes a session key
 * and creates the root storage. It writes the wrapped session key into the root stream "session"
 * before any content. Builder then walks the tree: addFolder lists and sorts a folder, addEntry
 * checks each entry and recurses into folders, and addFile copies a file in chunks, encrypting
 * each chunk in place with the one session key that all streams share. The first failure stops the
 * walk, leaves a message in the caller's error string, and the partial package file is deleted.
 */
#include "tools/pack/package_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/crypto/context.h"
#include "platform/storage/storage_writer.h"
#include "platform/strings/text.h"

namespace crypto = platform::crypto;
namespace storage = platform::storage;
namespace fs = std::filesystem;

namespace {

constexpr size_t kChunkSize = 8192;

// Holds the session key, which is null for a plain package, and a reference to the caller's error
// string, which fail sets; it owns neither.
class Builder {
public:
    Builder(crypto::Key* sessionKey, std::string& error) : sessionKey_(sessionKey), error_(error) {}

    bool addFolder(storage::StorageWriter& parent, const fs::path& folder, bool isRoot) {
        std::error_code failure;
        std::vector<fs::directory_entry> entries;
        // Collecting the entries first lets them be sorted by path, so the package order does not
        // depend on the order in which the directory lists them. An iteration error ends the loop
        // and is reported.
        for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
             it.increment(failure))
            entries.push_back(*it);
        if (failure) return fail(folder.string() + ": cannot list: " + failure.message());
        std::sort(entries.begin(), entries.end());
        for (const fs::directory_entry& entry : entries)
            if (!addEntry(parent, entry, isRoot)) return false;
        return true;
    }

private:
    // Returns false so that callers can write return fail(...) or chain it after ||.
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    bool addEntry(storage::StorageWriter& parent, const fs::directory_entry& entry, bool isRoot) {
        std::string name = entry.path().filename().string();
        // The limit counts UTF-16 code units, not UTF-8 bytes; e.g. "Oberfläche.txt" is 14 units
        // but 15 UTF-8 bytes.
        if (platform::toUtf16(name).size() > storage::kMaxElementName)
            return fail(entry.path().string() + ": names in a package have at most 31 characters");
        // The unpacker takes a root stream of this name for the wrapped session key.
        if (isRoot && name == "session")
            return fail(entry.path().string() +
                        ": a package's root cannot hold a file named session");
        // is_symlink looks at the entry itself, while is_regular_file and is_directory follow
        // links, so links are tested first.
        if (entry.is_symlink() || (!entry.is_regular_file() && !entry.is_directory()))
            return fail(entry.path().string() + ": only files and folders go into a package");
        if (entry.is_directory()) {
            std::unique_ptr<storage::StorageWriter> child;
            if (FAILED(parent.createStorage(name, child)))
                return fail(entry.path().string() + ": cannot add the folder");
            // A child storage is committed only after all its contents have been added.
            return addFolder(*child, entry.path(), false) &&
                   (SUCCEEDED(child->commit()) || fail(entry.path().string() + ": cannot write"));
        }
        return addFile(parent, entry.path(), name);
    }

    bool addFile(storage::StorageWriter& parent, const fs::path& path, const std::string& name) {
        std::ifstream file(path, std::ios::binary);
        std::unique_ptr<storage::StreamWriter> stream;
        if (!file) return fail(path.string() + ": cannot read");
        if (FAILED(parent.createStream(name, stream)))
            return fail(path.string() + ": cannot add the file");
        std::vector<char> buffer(kChunkSize);
        // The loop runs at least once, so an empty file still gets one encrypt call marked final,
        // with zero bytes. An 8192-byte file fills the first chunk without reaching end of file,
        // then takes a second pass of 0 bytes as the final one. A 70001-byte file takes eight full
        // chunks and a final one of 4465 bytes.
        do {
            file.read(buffer.data(), std::streamsize(buffer.size()));
            size_t count = size_t(file.gcount());
            if (file.bad()) return fail(path.string() + ": cannot read");
            if (sessionKey_ &&
                !sessionKey_->encrypt(file.eof(), reinterpret_cast<uint8_t*>(buffer.data()), count))
                return fail("encryption failed");
            if (FAILED(stream->write(buffer.data(), count)))
                return fail(path.string() + ": cannot write into the package");
        } while (!file.eof());
        return SUCCEEDED(stream->close()) ||
               fail(path.string() + ": cannot write into the package");
    }

    crypto::Key* sessionKey_;
    std::string& error_;
};

bool WriteSessionStream(storage::StorageWriter& root, const crypto::Key& sessionKey,
                        const crypto::RsaKey& publicKey, std::string& error) {
    std::vector<uint8_t> blob;
    if (FAILED(crypto::wrapSessionKey(sessionKey, publicKey, blob))) {
        error = "cannot wrap the session key with the public key";
        return false;
    }
    // The stream is a 4-byte little-endian length followed by the wrapped blob; a 76-byte blob
    // gives 4C 00 00 00 and an 80-byte stream.
    uint32_t size = uint32_t(blob.size());
    std::vector<uint8_t> bytes = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                                  uint8_t(size >> 24)};
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    std::unique_ptr<storage::StreamWriter> stream;
    if (FAILED(root.createStream("session", stream)) ||
        FAILED(stream->write(bytes.data(), bytes.size())) || FAILED(stream->close())) {
        error = "cannot write the session stream";
        return false;
    }
    return true;
}

}  // namespace

bool BuildPackage(const std::string& folder, const std::string& package,
                  const crypto::RsaKey* publicKey, std::string& error) {
    if (!fs::is_directory(folder)) {
        error = folder + ": not a folder";
        return false;
    }
    std::unique_ptr<crypto::Key> sessionKey;
    if (publicKey) {
        // The session key is made before the package file exists, so this failure leaves no file
        // behind.
        sessionKey = crypto::Key::generateSession(false);
        if (!sessionKey) {
            error = "cannot make a session key";
            return false;
        }
    }
    std::unique_ptr<storage::StorageWriter> root;
    if (FAILED(storage::StorageWriter::create(package, root))) {
        error = package + ": cannot create";
        return false;
    }
    Builder builder(sessionKey.get(), error);
    // The session stream is written before the tree, and a failure there skips the walk.
    bool ok = (!publicKey || WriteSessionStream(*root, *sessionKey, *publicKey, error)) &&
              builder.addFolder(*root, folder, true);
    if (ok && FAILED(root->commit())) {
        error = package + ": cannot write";
        ok = false;
    }
    // The writer is released before the file is removed.
    root.reset();
    if (!ok) fs::remove(package);
    return ok;
}
