#pragma once
// BMP picture files: a 14-byte file header in front of a DIB.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace platform::gdi::detail {

// The DIB inside the bytes of a BMP file, with its pixels moved up to follow the colour table
// where the file leaves a gap; nullopt with the reason in `error` when the file is not one.
std::optional<std::vector<uint8_t>> dibOfBmpFile(std::span<const uint8_t> file, std::string* error);
// Reads and decodes a BMP file; the reason in `error`, prefixed with the path, on failure.
std::optional<resources::Bitmap> readBmpFile(const std::string& path, std::string* error);

}  // namespace platform::gdi::detail
