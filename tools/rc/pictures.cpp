/*
 * Turns .bmp and .ico file contents into the bytes stored as resources, and builds the group
 * directory that lists an icon's images. readBitmapFile checks the file header, keeps the part of
 * the DIB that precedes the pixels and appends the pixels right after it. readIconFile walks the
 * directory entries, decodes each image to learn its size, and takes planes and bit count from the
 * image header where the entry leaves them zero. encodeGroupIcon then writes one 14-byte entry per
 * IconImage, numbering the images from a given first number.
 */
#include "tools/rc/pictures.h"

#include <span>

#include "platform/resources/byte_reader.h"
#include "platform/resources/payloads.h"
#include "tools/rc/byte_writer.h"

namespace rc {
namespace {

using platform::resources::ByteReader;

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kIconDirectorySize = 6;
constexpr size_t kIconEntrySize = 16;

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

}  // namespace

bool readBitmapFile(std::string_view file, std::vector<uint8_t>& dib, std::string& error) {
    auto bytes = asBytes(file);
    if (bytes.size() < kFileHeaderSize || file.substr(0, 2) != "BM") {
        if (file.starts_with("\x89PNG")) {
            return fail(error, "PNG pictures are not supported; save it as BMP");
        }
        return fail(error, "not a BMP file");
    }
    // The pixel offset field sits at byte 10 of the file header; the 14-byte minimum checked above
    // guarantees all four bytes are there.
    ByteReader reader(bytes, 10);
    uint32_t pixelsAt = reader.u32();
    auto info = bytes.subspan(kFileHeaderSize);
    auto headerSize = platform::resources::dibPixelOffset(info, &error);
    if (!headerSize) return false;
    // The pixels must start after both headers and inside the file. Example: with a 40-byte DIB
    // header and pixels at 60, the check passes and the 6 bytes at 54..59 are dropped.
    if (pixelsAt < kFileHeaderSize + *headerSize || pixelsAt > bytes.size()) {
        return fail(error, "the pixel data offset is damaged");
    }
    dib.assign(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(*headerSize));
    dib.insert(dib.end(), bytes.begin() + pixelsAt, bytes.end());
    return platform::resources::decodeDib(dib, &error).has_value();
}

bool readIconFile(std::string_view file, std::vector<IconImage>& images, std::string& error) {
    auto bytes = asBytes(file);
    ByteReader reader(bytes);
    uint16_t reserved = reader.u16(), type = reader.u16(), count = reader.u16();
    if (!reader.ok() || reserved != 0 || (type != 1 && type != 2)) {
        return fail(error, "not an icon file");
    }
    if (type == 2) return fail(error, "a cursor file, not an icon");
    if (count == 0) return fail(error, "the icon file holds no image");
    for (uint16_t i = 0; i < count; ++i) {
        // Entry i starts at 6 + 16·i, so the third entry (i = 2) is read from byte 38.
        ByteReader entry(bytes, kIconDirectorySize + size_t{i} * kIconEntrySize);
        entry.skip(2);  // width and height: taken from the image itself
        IconImage image;
        image.colors = entry.u8();
        entry.skip(1);
        image.planes = entry.u16();
        image.bitCount = entry.u16();
        uint32_t size = entry.u32(), offset = entry.u32();
        std::string number = "icon image " + std::to_string(i + 1);
        // size is compared with what is left after offset rather than added to it, so offset +
        // size cannot wrap around.
        if (!entry.ok() || offset > bytes.size() || size > bytes.size() - offset) {
            return fail(error, number + " is cut short");
        }
        auto data = bytes.subspan(offset, size);
        if (size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
            return fail(error, number + " is PNG-compressed; only BMP images are supported");
        }
        std::string reason;
        auto decoded = platform::resources::decodeIconImage(data, &reason);
        if (!decoded) return fail(error, number + ": " + reason);
        image.width = decoded->width;
        image.height = decoded->height;
        // Some writers leave planes and bit count empty; the image header has them.
        ByteReader header(data, 12);
        uint16_t planes = header.u16(), bitCount = header.u16();
        if (image.planes == 0) image.planes = planes;
        if (image.bitCount == 0) image.bitCount = bitCount;
        image.data.assign(data.begin(), data.end());
        images.push_back(std::move(image));
    }
    return true;
}

std::vector<uint8_t> encodeGroupIcon(const std::vector<IconImage>& images, uint16_t firstNumber) {
    ByteWriter out;
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<uint16_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        // The group entry holds width and height in one byte each; 256 or more is written as 0.
        out.u8(static_cast<uint8_t>(image.width >= 256 ? 0 : image.width));
        out.u8(static_cast<uint8_t>(image.height >= 256 ? 0 : image.height));
        out.u8(image.colors);
        out.u8(0);
        out.u16(image.planes);
        out.u16(image.bitCount);
        out.u32(static_cast<uint32_t>(image.data.size()));
        // Images get consecutive numbers: with three images and firstNumber 5 they are 5, 6 and 7.
        out.u16(static_cast<uint16_t>(firstNumber + i));
    }
    return out.take();
}

}  // namespace rc
