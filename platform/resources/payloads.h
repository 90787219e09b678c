#pragma once
// Decoders of single resource payloads (layouts in formats.h). Each checks every byte it reads:
// damaged bytes give nullopt, never a read out of bounds. dashport-rc uses the picture decoders
// to check picture files when it compiles them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace platform::resources {

// Bitmaps: a DIB with 1, 4 or 8 bits a pixel (colour table), 16, 24 or 32 bits (BI_RGB or
// BI_BITFIELDS), bottom-up or top-down. 32-bit pixels keep their fourth byte as alpha unless
// it is 0 everywhere (then the picture is opaque, as BI_RGB pictures usually are). `error`
// receives the reason of a failure.
std::optional<Bitmap> decodeDib(std::span<const uint8_t> dib, std::string* error = nullptr);

// Bytes of header, colour masks and colour table before the pixels of a DIB; nullopt when the
// header is not one decodeDib reads. Picture files may keep a gap before their pixels, which
// dashport-rc closes.
std::optional<size_t> dibPixelOffset(std::span<const uint8_t> dib, std::string* error = nullptr);

// One image of an icon: a DIB of twice the picture's height, colour pixels then AND mask. The
// mask becomes alpha (set bits are transparent: 0x00000000) unless a 32-bit image carries alpha.
std::optional<Bitmap> decodeIconImage(std::span<const uint8_t> image, std::string* error = nullptr);

struct GroupIconEntry {
    int width = 0;  // 256 where the byte says 0
    int height = 0;
    int bitCount = 0;
    uint16_t iconNumber = 0;  // the number of the icon resource with this image
};
std::optional<std::vector<GroupIconEntry>> decodeGroupIcon(std::span<const uint8_t> bytes);

// The string at `index` (0 to 15) of a string block, empty when unset; nullopt when the block
// is damaged.
std::optional<std::u16string> stringInBlock(std::span<const uint8_t> block, int index);

std::optional<std::vector<MenuItem>> decodeMenu(std::span<const uint8_t> bytes);
std::optional<std::vector<Accelerator>> decodeAccelerators(std::span<const uint8_t> bytes);
std::optional<DialogTemplate> decodeDialog(std::span<const uint8_t> bytes);

}  // namespace platform::resources
