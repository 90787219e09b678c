/*
 * Supplies the FileReader that reads whole files from disk in binary mode. A read fails for a
 * folder, for a failed open (with the errno text), or for a read error.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/rc/diagnostic.h"

namespace rc {

FileReader diskReader() {
    return [](const std::string& path, std::string& content, std::string& error) {
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) {
            error = "is a folder";  // which a stream would read as an empty file
            return false;
        }
        // Binary mode keeps \r\n bytes as they are.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = std::strerror(errno);
            return false;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (in.bad()) {
            error = "read error";
            return false;
        }
        content = std::move(buffer).str();
        return true;
    };
}

}  // namespace rc
