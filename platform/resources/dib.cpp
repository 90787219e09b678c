// Device-independent bitmaps: the payload of bitmap resources and of icon images.
#include <bit>

#include "platform/resources/byte_reader.h"
#include "platform/resources/payloads.h"

namespace platform::resources {
namespace {

constexpr uint32_t kRgb = 0;        // BI_RGB
constexpr uint32_t kBitFields = 3;  // BI_BITFIELDS
// Largest accepted width and largest magnitude of height, before the pixel-count limit applies.
constexpr int kMaxSide = 32767;
// Keeps a damaged or hostile header from asking for gigabytes: 4096 x 4096 and no more.
constexpr uint64_t kMaxPixels = uint64_t{4096} * 4096;
// Pixels are built as alpha << 24 | red << 16 | green << 8 | blue; this is the alpha of a fully
// opaque one.
constexpr uint32_t kOpaque = 0xFF000000;

// Filled by parseLayout; offsets count from the first byte of the DIB, and decodePixels relies on
// pixelsPresent having confirmed the rows lie within it.
struct Layout {
    int width = 0;
    int height = 0;  // rows of colour pixels
    bool topDown = false;
    int bitCount = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha for 16 and 32 bits
    bool alphaByte = false;  // 32-bit BI_RGB: the fourth byte may be alpha
    size_t paletteOffset = 0;
    // Entries usable as colour indexes; 0 for 16, 24 and 32 bits, whose colour table is skipped
    // but never read.
    size_t paletteSize = 0;
    size_t pixelOffset = 0;
    // Bytes per stored row, padded to a multiple of 4.
    size_t stride = 0;
};

// Returns false so callers can write return fail(...); `error` may be null.
bool fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

bool knownHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// With BI_BITFIELDS the masks start at offset 40: for a 40-byte header they follow it, for larger
// headers they lie inside it, and only headers of 56 bytes or more hold an alpha mask. Either way
// the reader ends at the colour table. Without bit fields the defaults are 5-5-5 for 16 bits and
// 8-8-8 with a possible alpha byte for 32.
bool readMasks(ByteReader& reader, uint32_t headerSize, uint32_t compression, Layout& layout) {
    if (compression == kBitFields) {
        reader.seek(40);
        for (int i = 0; i < 3; ++i) layout.masks[i] = reader.u32();
        if (headerSize >= 56) layout.masks[3] = reader.u32();
        // A 40-byte header is followed by its three masks.
        reader.seek(headerSize == 40 ? 52 : headerSize);
        return reader.ok();
    }
    if (layout.bitCount == 16) {
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    } else if (layout.bitCount == 32) {
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
        layout.alphaByte = true;
    }
    reader.seek(headerSize);
    return reader.ok();
}

// For 8 bits or fewer, a colour count of 0 means the full table: 4 bits give 16 entries, 64 bytes.
// The count is kept in 64 bits so count * 4 cannot overflow before it is compared with the
// remaining bytes.
bool readPalette(ByteReader& reader, uint32_t colorsUsed, Layout& layout, std::string* error) {
    uint64_t colors = colorsUsed;
    if (layout.bitCount <= 8) {
        uint64_t full = uint64_t{1} << layout.bitCount;
        if (colors > full) return fail(error, "colour table larger than the bit count allows");
        if (colors == 0) colors = full;
    }
    layout.paletteOffset = reader.offset();
    layout.paletteSize = layout.bitCount <= 8 ? static_cast<size_t>(colors) : 0;
    if (colors * 4 > reader.remaining()) return fail(error, "colour table is cut short");
    reader.skip(static_cast<size_t>(colors) * 4);
    layout.pixelOffset = reader.offset();
    return true;
}

// Checks run in byte order: header size, size fields, biClrUsed at offset 32, then plane count,
// bit count, compression, masks and colour table, so the reader is left at the pixels and
// pixelOffset can be taken from it.
bool parseLayout(std::span<const uint8_t> dib, Layout& layout, bool icon, std::string* error) {
    ByteReader reader(dib);
    uint32_t headerSize = reader.u32();
    // Requiring the whole header to be present lets the later seeks within it succeed.
    if (!reader.ok() || !knownHeaderSize(headerSize) || dib.size() < headerSize) {
        return fail(error, "not a DIB with a known header size (40, 52, 56, 108 or 124 bytes)");
    }
    int32_t width = reader.i32(), height = reader.i32();
    uint16_t planes = reader.u16();
    layout.bitCount = reader.u16();
    uint32_t compression = reader.u32();
    // Offset 32 is the colour count; the image size and resolution fields before it are not used.
    reader.seek(32);
    uint32_t colorsUsed = reader.u32();
    if (icon) {
        // The height counts colour pixels and mask; icon images are always bottom-up.
        if (height <= 0 || height % 2 != 0) return fail(error, "bad icon image height");
        // A stored height of 64 gives a 32-row picture with a 32-row mask below it.
        height /= 2;
    }
    // A negative height marks rows stored top row first; the sign is taken before the height
    // becomes its magnitude.
    layout.topDown = height < 0;
    // Bounding the height from below also keeps -height from overflowing for the most negative
    // int.
    if (width <= 0 || height == 0 || width > kMaxSide || height < -kMaxSide || height > kMaxSide) {
        return fail(error, "bad picture size");
    }
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    // Multiplied in 64 bits: 4096 x 4096 passes, 4096 x 4097 fails.
    if (static_cast<uint64_t>(layout.width) * layout.height > kMaxPixels) {
        return fail(error, "picture too large");
    }
    if (planes != 1) return fail(error, "bad plane count");
    if (layout.bitCount != 1 && layout.bitCount != 4 && layout.bitCount != 8 &&
        layout.bitCount != 16 && layout.bitCount != 24 && layout.bitCount != 32) {
        return fail(error, "unsupported bit count");
    }
    // Bit fields are accepted only for 16 and 32 bits; any other compression code is refused.
    bool fields = compression == kBitFields && (layout.bitCount == 16 || layout.bitCount == 32);
    if (compression != kRgb && !fields) return fail(error, "compressed bitmaps are not supported");
    if (!readMasks(reader, headerSize, compression, layout)) {
        return fail(error, "colour masks are cut short");
    }
    if (!readPalette(reader, colorsUsed, layout, error)) return false;
    // Width 10 at 4 bits gives (40 + 31) / 32 * 4 = 4 bytes a row; at 24 bits, (240 + 31) / 32 * 4
    // = 32.
    layout.stride = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    return true;
}

bool pixelsPresent(std::span<const uint8_t> dib, const Layout& layout, size_t extra) {
    uint64_t needed = uint64_t{layout.stride} * layout.height + extra;
    // Testing the offset first keeps dib.size() - pixelOffset from wrapping around.
    return layout.pixelOffset <= dib.size() && needed <= dib.size() - layout.pixelOffset;
}

// Scales a masked field to 0..255 with rounding: mask 0x7C00 gives shift 10 and max 31, so a field
// of 16 yields (16 * 255 + 15) / 31 = 132 and 31 yields 255. An empty mask yields 0.
uint32_t channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    uint64_t max = (uint64_t{mask} >> shift);
    uint64_t v = (value & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
}

uint32_t readLe(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{p[i]} << (8 * i);
    return value;
}

// Decodes the colour pixels; false when a colour index lies outside the colour table.
bool decodePixels(std::span<const uint8_t> dib, const Layout& layout, Bitmap& out,
                  std::string* error) {
    // Output rows run top to bottom; for bottom-up storage row 0 is taken from the last stored
    // row.
    out.width = layout.width;
    out.height = layout.height;
    out.pixels.assign(static_cast<size_t>(layout.width) * layout.height, 0);
    bool anyAlpha = false;
    for (int y = 0; y < layout.height; ++y) {
        int stored = layout.topDown ? y : layout.height - 1 - y;
        const uint8_t* row = dib.data() + layout.pixelOffset + layout.stride * stored;
        uint32_t* target = out.pixels.data() + static_cast<size_t>(y) * layout.width;
        for (int x = 0; x < layout.width; ++x) {
            uint32_t pixel = 0;
            if (layout.bitCount <= 8) {
                // Pixels pack from the high bits of each byte: at 4 bits, x = 2 is the high nibble
                // of byte 1 and x = 3 its low nibble.
                int bit = x * layout.bitCount;
                int shift = 8 - layout.bitCount - bit % 8;
                uint32_t index = (row[bit / 8] >> shift) & ((1u << layout.bitCount) - 1);
                // The table may hold fewer entries than the bit count allows, so an index is
                // checked against the real table size.
                if (index >= layout.paletteSize) {
                    return fail(error, "colour index outside the table");
                }
                const uint8_t* quad = dib.data() + layout.paletteOffset + index * 4;
                // Table entries hold blue, green, red and an unused byte; every indexed pixel is
                // opaque.
                pixel = kOpaque | uint32_t{quad[2]} << 16 | uint32_t{quad[1]} << 8 | quad[0];
            } else if (layout.bitCount == 24) {
                const uint8_t* p = row + x * 3;
                // Stored as blue, green, red, one byte each.
                pixel = kOpaque | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            } else {
                uint32_t value = readLe(row + x * (layout.bitCount / 8), layout.bitCount / 8);
                pixel = channel(value, layout.masks[0]) << 16 |
                        channel(value, layout.masks[1]) << 8 | channel(value, layout.masks[2]);
                // An alpha byte is taken as stored; a bit-field alpha is scaled like the colours.
                uint32_t alpha = layout.alphaByte ? value >> 24 : channel(value, layout.masks[3]);
                anyAlpha = anyAlpha || alpha != 0;
                // With neither an alpha mask nor an alpha byte, pixels are opaque.
                pixel |= (layout.masks[3] || layout.alphaByte ? alpha : 0xFF) << 24;
            }
            target[x] = pixel;
        }
    }
    // Pictures with a fourth byte that is zero everywhere mean no alpha at all.
    if ((layout.alphaByte || layout.masks[3]) && !anyAlpha) {
        // Applies both to BI_RGB pictures and to bit-field pictures whose alpha mask selects only
        // zeros.
        for (auto& pixel : out.pixels) pixel |= kOpaque;
    }
    return true;
}

// True when any pixel is not fully opaque; after decodePixels, a 32-bit image whose alpha was zero
// everywhere reads false here and so gets its mask.
bool hasAlpha(const Bitmap& bitmap) {
    for (uint32_t pixel : bitmap.pixels) {
        if ((pixel >> 24) != 0xFF) return true;
    }
    return false;
}

// The mask holds 1 bit a pixel, rows padded to 4 bytes and stored bottom-up; a set bit clears the
// pixel to fully transparent black. Width 16 gives 4 bytes a row.
void applyMask(std::span<const uint8_t> mask, const Layout& layout, Bitmap& out) {
    size_t stride = (static_cast<size_t>(layout.width) + 31) / 32 * 4;
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* row = mask.data() + stride * (layout.height - 1 - y);
        for (int x = 0; x < layout.width; ++x) {
            if ((row[x / 8] >> (7 - x % 8)) & 1) {
                out.pixels[static_cast<size_t>(y) * layout.width + x] = 0;
            }
        }
    }
}

}  // namespace

// Reads a plain bitmap: no height halving and no mask.
std::optional<Bitmap> decodeDib(std::span<const uint8_t> dib, std::string* error) {
    Layout layout;
    if (!parseLayout(dib, layout, false, error)) return std::nullopt;
    if (!pixelsPresent(dib, layout, 0)) {
        fail(error, "pixel data is cut short");
        return std::nullopt;
    }
    Bitmap bitmap;
    if (!decodePixels(dib, layout, bitmap, error)) return std::nullopt;
    return bitmap;
}

// Needs only a readable header and colour table; the pixel data is not checked.
std::optional<size_t> dibPixelOffset(std::span<const uint8_t> dib, std::string* error) {
    Layout layout;
    if (!parseLayout(dib, layout, false, error)) return std::nullopt;
    return layout.pixelOffset;
}

std::optional<Bitmap> decodeIconImage(std::span<const uint8_t> image, std::string* error) {
    Layout layout;
    if (!parseLayout(image, layout, true, error)) return std::nullopt;
    // Width 32 gives 4 bytes a mask row; 32 rows make 128 bytes.
    size_t maskSize = (static_cast<size_t>(layout.width) + 31) / 32 * 4 * layout.height;
    bool withMask = pixelsPresent(image, layout, maskSize);
    // 32-bit images carry their own alpha; some writers leave their mask out.
    if (!withMask && !(layout.bitCount == 32 && pixelsPresent(image, layout, 0))) {
        fail(error, "icon image is cut short");
        return std::nullopt;
    }
    Bitmap bitmap;
    if (!decodePixels(image, layout, bitmap, error)) return std::nullopt;
    // An image with real alpha keeps it and its mask is ignored.
    if (layout.bitCount == 32 && hasAlpha(bitmap)) return bitmap;
    if (withMask) {
        // The mask starts right after the colour rows; withMask has confirmed it fits.
        applyMask(image.subspan(layout.pixelOffset + layout.stride * layout.height), layout,
                  bitmap);
    }
    return bitmap;
}

// A 6-byte header then 14-byte entries; any cut-short entry gives nullopt, and a count of 0 gives
// an empty list.
std::optional<std::vector<GroupIconEntry>> decodeGroupIcon(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    uint16_t reserved = reader.u16(), type = reader.u16(), count = reader.u16();
    if (!reader.ok() || reserved != 0 || type != 1) return std::nullopt;
    std::vector<GroupIconEntry> images;
    for (uint16_t i = 0; i < count; ++i) {
        GroupIconEntry image;
        image.width = reader.u8();
        image.height = reader.u8();
        reader.skip(4);  // colour count, reserved, planes
        image.bitCount = reader.u16();
        reader.skip(4);  // size in bytes
        image.iconNumber = reader.u16();
        if (!reader.ok()) return std::nullopt;
        // A byte can hold at most 255, so 0 stands for 256.
        if (image.width == 0) image.width = 256;
        if (image.height == 0) image.height = 256;
        images.push_back(image);
    }
    return images;
}

}  // namespace platform::resources
