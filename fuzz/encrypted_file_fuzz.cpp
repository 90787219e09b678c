// Loads arbitrary bytes as an encrypted settings file: the tag check, the blob and the
// decryption fail cleanly and the plain load takes over.
// Seeds: files written by SaveXmlDocument with encryption on, in the same root.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system/roots.h"
#include "support/crypto_provider.h"
#include "support/encrypted_xml.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path file = Workspace() / "test_modes.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    XmlDocument document;
    LoadXmlDocument(document, file.string(), true);

    // The stream decryption on its own, without a tag in front.
    CryptoProvider provider(kEncryptedFileContainer, true);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    provider.DecryptStream(input, output);
    return 0;
}
