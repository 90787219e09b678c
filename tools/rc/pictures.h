#pragma once
// Picture files named by BITMAP and ICON statements: Windows .bmp files (1, 4, 8, 16, 24 or
// 32 bits a pixel, uncompressed) and .ico files with BMP images. PNG pictures, and PNG images
// inside icons, need a decoder we do not have; they are refused with a clear reason.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

// The DIB of a .bmp file: the file header dropped, any gap before the pixels closed.
bool readBitmapFile(std::string_view file, std::vector<uint8_t>& dib, std::string& error);

struct IconImage {
    int width = 0;
    int height = 0;
    uint8_t colors = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    std::vector<uint8_t> data;  // the image's DIB with its mask
};
bool readIconFile(std::string_view file, std::vector<IconImage>& images, std::string& error);

// The group that lists `images`, which are stored as icons numbered from `firstNumber` on.
std::vector<uint8_t> encodeGroupIcon(const std::vector<IconImage>& images, uint16_t firstNumber);

}  // namespace rc
