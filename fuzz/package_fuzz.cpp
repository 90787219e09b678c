// Unpacks arbitrary bytes as a package, with a session key or without. Nothing may be written
// outside the target folder, whatever the names, the tree or the chains say.
// Seeds: packages made with `dashport-pack build` (plain and with --public).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crypto/key_blob.h"
#include "platform/crypto/rsa_key.h"
#include "platform/system/roots.h"
#include "support/package.h"

namespace {

namespace fs = std::filesystem;

struct Workspace {
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "dashport-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        platform::setRoot(folder / "root");
        auto key = platform::crypto::RsaKey::generate(512);
        if (!key) std::abort();
        packageKey = platform::crypto::buildRsaKeyBlob(key->parts(), true);
    }
    fs::path folder;
    std::vector<uint8_t> packageKey;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    fs::path package = workspace.folder / "package.tsc";
    fs::path target = workspace.folder / "out";
    std::ofstream(package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    fs::create_directory(target);
    ExtractPackageWithKey(package.string(), "", target.string(), workspace.packageKey);
    // Beside the target only what was there before: the package and the root.
    for (const fs::directory_entry& entry : fs::directory_iterator(workspace.folder)) {
        std::string name = entry.path().filename().string();
        if (name != "package.tsc" && name != "out" && name != "root") std::abort();
    }
    fs::remove_all(target);
    return 0;
}
