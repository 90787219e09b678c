/*
 * Writes and reads RSA key blob files for the package tool. WriteKeyPair generates one key and
 * serializes it twice through buildRsaKeyBlob, the private blob to a file only its owner may read
 * and the public blob to a world-readable one, both through WriteFile. LoadKeyBlobFile reads a
 * whole file, refuses oversize blobs and blobs of the other kind, parses the blob and rebuilds an
 * RsaKey from its parts. Parse failures are turned into words through Describe.
 */
#include "tools/pack/key_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/crypto/context.h"
#include "platform/crypto/key_blob.h"

namespace crypto = platform::crypto;

namespace {

// Files larger than this are refused before any parsing.
constexpr size_t kMaxKeyFileSize = 16384;

// The mode given to open applies only when the file is created, and the umask reduces it, so
// fchmod sets the mode explicitly, also on an existing file. close runs even after a failed write,
// and its result counts toward success.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok =
        ::fchmod(fd, mode) == 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

// Any failure code other than the three listed falls to the generic message.
std::string Describe(HRESULT hr) {
    switch (hr) {
        case crypto::NTE_BAD_LEN:
            return "the blob is truncated or too long";
        case crypto::NTE_BAD_VER:
            return "the blob has an unknown version";
        case crypto::NTE_BAD_TYPE:
            return "not an RSA key-exchange key blob";
        default:
            return "the key blob is damaged";
    }
}

}  // namespace

bool WriteKeyPair(const std::string& privatePath, const std::string& publicPath,
                  std::string& error) {
    std::unique_ptr<crypto::RsaKey> key = crypto::RsaKey::generate(crypto::kExchangeKeyBits);
    if (!key) {
        error = "cannot generate an RSA key";
        return false;
    }
    if (!WriteFile(privatePath, crypto::buildRsaKeyBlob(key->parts(), true), 0600)) {
        error = privatePath + ": cannot write";
        return false;
    }
    if (!WriteFile(publicPath, crypto::buildRsaKeyBlob(key->parts(), false), 0644)) {
        error = publicPath + ": cannot write";
        return false;
    }
    return true;
}

bool LoadKeyBlobFile(const std::string& path, uint8_t blobType, std::vector<uint8_t>& blob,
                     std::unique_ptr<crypto::RsaKey>& key, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    // The whole file is read before the size check, and blob keeps these bytes for the caller, who
    // passes them on.
    blob.assign(std::istreambuf_iterator<char>(file), {});
    if (blob.size() > kMaxKeyFileSize) {
        error = path + ": too large for a key file";
        return false;
    }
    uint8_t found = crypto::blobType(blob.data(), blob.size());
    // Only a recognised blob of the other kind gets this targeted message; unknown types go on to
    // parseRsaKeyBlob and are reported through Describe.
    if ((found == crypto::PUBLICKEYBLOB || found == crypto::PRIVATEKEYBLOB) && found != blobType) {
        error = path + (found == crypto::PRIVATEKEYBLOB
                            ? ": holds a private key; give the public key file"
                            : ": holds a public key; give the private key file");
        return false;
    }
    crypto::RsaKeyParts parts;
    if (HRESULT hr = crypto::parseRsaKeyBlob(blob.data(), blob.size(), parts); FAILED(hr)) {
        error = path + ": " + Describe(hr);
        return false;
    }
    // A blob that parses can still yield a null key here, and that case gets its own message.
    key = crypto::RsaKey::fromParts(parts);
    if (!key) {
        error = path + ": the key's numbers do not form an RSA key";
        return false;
    }
    return true;
}
