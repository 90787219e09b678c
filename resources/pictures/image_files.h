#pragma once
// Writers for the picture formats that the resource scripts and the contact sheet need:
// Windows bitmaps (24-bit, or 32-bit with alpha), icon files and plain PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "resources/pictures/canvas.h"

namespace pictures {

using Bytes = std::vector<uint8_t>;

// A BMP file (BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows). Alpha is dropped from 24-bit
// files after blending over `matte`.
Bytes encodeBmp24(const Canvas& canvas, Rgba matte = {255, 255, 255, 1});
Bytes encodeBmp32(const Canvas& canvas);
// An icon file with one image per canvas: 32-bit colour plus the 1-bit mask (transparent where
// alpha is below one half).
Bytes encodeIco(const std::vector<const Canvas*>& images);
// A PNG file, 8-bit RGBA, with the image data in stored (uncompressed) deflate blocks.
Bytes encodePng(const Canvas& canvas);

bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace pictures
