/*
 * Prints a package's tree without unpacking it. ListPackage opens the root read-only and exclusive
 * and checks for a root stream "session" to decide whether the streams count as encrypted. It
 * hands that one flag to List, which prints one line per element and recurses into storages.
 * DescribeResult turns result codes into words for messages.
 */
#include "tools/pack/package_listing.h"

#include <cstdio>
#include <memory>

#include "platform/storage/storage.h"
#include "platform/strings/text.h"

namespace storage = platform::storage;

namespace {

constexpr uint32_t kReadExclusive = storage::STGM_READ | storage::STGM_SHARE_EXCLUSIVE;

// Names are shown as they are, but for characters that would break the line.
std::string Shown(const std::u16string& name) {
    // Only bytes below 0x20 are escaped, e.g. a newline becomes \x0a; the bytes of multi-byte
    // UTF-8 characters are 0x80 or above and pass through unchanged.
    std::string text;
    for (char c : platform::toUtf8(name)) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

void Line(std::ostream& out, const std::string& size, const char* state, const std::string& path) {
    char column[32];
    // The size is right-aligned in 12 columns and the state padded to 9, so the paths line up.
    std::snprintf(column, sizeof column, "%12s  %-9s  ", size.c_str(), state);
    out << column << path << '\n';
}

void List(storage::Storage& from, const std::string& prefix, bool encrypted, bool isRoot,
          std::ostream& out) {
    for (const storage::ElementInfo& element : from.elements()) {
        std::string path = prefix + Shown(element.name);
        if (!element.isStorage) {
            // Only a stream named session directly in the root is the key; every other stream in
            // the tree takes the package-wide encrypted flag.
            const char* state = isRoot && element.name == u"session" ? "key"
                                : encrypted                          ? "encrypted"
                                                                     : "plain";
            Line(out, std::to_string(element.size), state, path);
            continue;
        }
        Line(out, "-", "folder", path + "/");
        std::unique_ptr<storage::Storage> child;
        // A child storage that cannot be opened is skipped silently after its folder line.
        if (SUCCEEDED(from.openStorage(element.name, kReadExclusive, child)))
            List(*child, path + "/", encrypted, false, out);
    }
}

}  // namespace

HRESULT ListPackage(const std::string& package, std::ostream& out) {
    std::unique_ptr<storage::Storage> root;
    if (HRESULT hr = storage::Storage::open(package, kReadExclusive, root); FAILED(hr)) return hr;
    bool encrypted = false;
    for (const storage::ElementInfo& element : root->elements())
        encrypted = encrypted || (!element.isStorage && element.name == u"session");
    List(*root, "", encrypted, true, out);
    return S_OK;
}

std::string DescribeResult(HRESULT hr) {
    switch (uint32_t(hr)) {
        case 0x00000000:
            return "done";
        case 0x80004005:
            return "the session key does not unwrap with this package key";
        case 0x80070005:
            return "access denied";
        case 0x80030002:
            return "no such file";
        case 0x80030005:
            return "access denied";
        case 0x8003001E:
            return "read error";
        case 0x80030020:
            return "the package is in use";
        case 0x80030050:
            return "not a compound file";
        case 0x80030109:
            return "the compound file is damaged";
        // Codes not listed read as "failed".
        default:
            return "failed";
    }
}
