#pragma once
// Scripts, headers and pictures in memory, for compiling without a disk.

#include <cstdint>
#include <map>
#include <string>

#include "tools/rc/compiler.h"

namespace rc::testing {

class MemoryFiles {
public:
    MemoryFiles& add(const std::string& path, std::string content) {
        files_[path] = std::move(content);
        return *this;
    }
    FileReader reader() const {
        return [this](const std::string& path, std::string& content, std::string& error) {
            auto found = files_.find(path);
            if (found == files_.end()) {
                error = "No such file or directory";
                return false;
            }
            content = found->second;
            return true;
        };
    }

private:
    std::map<std::string, std::string> files_;
};

// A .bmp file of `width` x 1 pixels, 24 bits, every pixel `rgb`.
inline std::string bmpFile(int width, uint32_t rgb) {
    std::string out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    };
    int stride = (width * 3 + 3) / 4 * 4;
    out += "BM";
    put(54 + stride, 4), put(0, 4), put(54, 4);
    put(40, 4), put(width, 4), put(1, 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int x = 0; x < width; ++x) put(rgb, 3);
    out.append(stride - width * 3, '\0');
    return out;
}

// A .ico file of one 1 x 1 image, 24 bits, whose pixel is `rgb` and not masked.
inline std::string icoFile(uint32_t rgb) {
    std::string out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    };
    put(0, 2), put(1, 2), put(1, 2);
    put(1, 1), put(1, 1), put(0, 1), put(0, 1), put(1, 2), put(24, 2), put(48, 4), put(22, 4);
    put(40, 4), put(1, 4), put(2, 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    put(rgb, 3), put(0, 1);  // colour row
    put(0, 4);               // mask row
    return out;
}

}  // namespace rc::testing
