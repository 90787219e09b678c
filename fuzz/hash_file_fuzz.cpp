// Checks arbitrary hash files against arbitrary data: the first input byte says where the hash
// file ends and the data file begins. The answer must be true exactly for a 16-byte length
// field followed by the data's MD5.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crypto/hash.h"
#include "platform/system/roots.h"
#include "support/file_hash.h"

namespace {

namespace fs = std::filesystem;

fs::path Workspace() {
    static fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "dashport-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        platform::setRoot(fs::path(pattern) / "root");
        return fs::path(pattern);
    }();
    return folder;
}

void Write(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t split = std::min<size_t>(data[0], size - 1);
    const uint8_t* hashBytes = data + 1;
    const uint8_t* fileBytes = data + 1 + split;
    size_t fileSize = size - 1 - split;
    fs::path hash = Workspace() / "page.md5", file = Workspace() / "page.html";
    Write(hash, hashBytes, split);
    Write(file, fileBytes, fileSize);

    auto md5 = platform::crypto::Hash::create(platform::crypto::CALG_MD5);
    std::vector<uint8_t> value;
    if (!md5 || !md5->update(fileBytes, fileSize) || !md5->value(value)) std::abort();
    bool expected = split >= 20 && std::memcmp(hashBytes, "\x10\0\0\0", 4) == 0 &&
                    std::memcmp(hashBytes + 4, value.data(), 16) == 0;
    if (CheckMd5(hash.string(), file.string()) != expected) std::abort();
    return 0;
}
