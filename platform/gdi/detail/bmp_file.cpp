/*
 * Turns the bytes of a BMP file into a decoded picture. readBmpFile checks the file's size, reads
 * the whole file into memory and hands it to dibOfBmpFile. dibOfBmpFile drops the 14-byte file
 * header and joins the DIB header and colour table directly to the pixel data, closing any gap the
 * file leaves between them. resources::decodeDib then decodes the joined DIB. Each step returns
 * nullopt on failure and puts a reason in `error`; readBmpFile prefixes every reason with the
 * path.
 */
#include "platform/gdi/detail/bmp_file.h"

#include <fstream>
#include <iterator>

#include "platform/resources/payloads.h"

namespace platform::gdi::detail {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBitFields = 3;
// Pictures are at most 4096 x 4096 at 32 bits.
constexpr uint64_t kMaxFileSize = uint64_t{80} << 20;

// Little-endian: bytes 01 02 03 04 read as 0x04030201. Callers must have offset + 4 bytes
// available.
uint32_t readU32(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

uint16_t readU16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Returns std::nullopt_t, which converts to any optional return type.
std::nullopt_t fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// Bytes of the DIB header, colour masks and colour table, where the pixels would follow.
uint64_t headerAndTableSize(std::span<const uint8_t> dib) {
    const uint32_t headerSize = readU32(dib, 0);
    const uint16_t bitCount = readU16(dib, 14);
    const uint32_t compression = readU32(dib, 16);
    const uint32_t colorsUsed = readU32(dib, 32);
    uint64_t size = headerSize;
    if (compression == kBitFields && headerSize == 40) size += 12;
    uint64_t colors = colorsUsed;
    if (bitCount <= 8 && colors == 0) colors = uint64_t{1} << bitCount;
    return size + colors * 4;
}

}  // namespace

std::optional<std::vector<uint8_t>> dibOfBmpFile(std::span<const uint8_t> file,
                                                 std::string* error) {
    // At least 14 + 40 bytes are required, so the header fields read up to DIB offset 36 exist.
    if (file.size() < kFileHeaderSize + 40 || file[0] != 'B' || file[1] != 'M') {
        return fail(error, "not a BMP file");
    }
    const std::span<const uint8_t> dib = file.subspan(kFileHeaderSize);
    const uint64_t pixelOffset = readU32(file, 10);
    const uint64_t tableEnd = kFileHeaderSize + headerAndTableSize(dib);
    // Since tableEnd <= pixelOffset <= file size, the slices below stay inside the file. An offset
    // equal to the size gives empty pixel data, which is left for decodeDib to judge.
    if (pixelOffset < tableEnd || pixelOffset > file.size()) {
        return fail(error, "pixel data offset outside the file or inside the header");
    }
    // The header and table are joined with the pixels taken from pixelOffset onward, dropping any
    // bytes in between.
    std::vector<uint8_t> joined(dib.begin(), dib.begin() + (tableEnd - kFileHeaderSize));
    joined.insert(joined.end(), file.begin() + pixelOffset, file.end());
    return joined;
}

std::optional<resources::Bitmap> readBmpFile(const std::string& path, std::string* error) {
    std::string reason;
    auto failWith = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return failWith("cannot be opened");
    in.seekg(0, std::ios::end);
    // tellg returns -1 when it fails; the negative check below catches that.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileSize) return failWith("too large");
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The whole file is read in one call, and a short read fails.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return failWith("cannot be read");
    std::optional<std::vector<uint8_t>> dib = dibOfBmpFile(bytes, &reason);
    if (!dib) return failWith(reason);
    std::optional<resources::Bitmap> picture = resources::decodeDib(*dib, &reason);
    if (!picture) return failWith(reason);
    return picture;
}

}  // namespace platform::gdi::detail
