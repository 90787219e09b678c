/*
 * Turns canvases into BMP, ICO and PNG bytes and writes bytes to disk. Colour channels are doubles
 * on 0 to 255 and alpha is on 0 to 1; channel() rounds both into bytes. BMP and ICO share the info
 * header and the bottom-up row writer. PNG holds top-down RGBA rows in an uncompressed zlib
 * stream, with chunk CRCs and an Adler-32 trailer.
 */
#include "resources/pictures/image_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace pictures {
namespace {

// Clamps and then rounds. For example, 254.6 becomes 255, -3 becomes 0 and 300 becomes 255.
uint8_t channel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Writes the low byte first; bits above 16 are dropped.
void putLe16(Bytes& out, uint32_t value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void putLe32(Bytes& out, uint32_t value) {
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

void putBe32(Bytes& out, uint32_t value) {
    out.push_back((value >> 24) & 0xFF);
    out.push_back((value >> 16) & 0xFF);
    out.push_back((value >> 8) & 0xFF);
    out.push_back(value & 0xFF);
}

// BITMAPINFOHEADER; `heightField` is doubled inside icon files.
void putInfoHeader(Bytes& out, int width, int heightField, int bitCount, uint32_t imageSize) {
    // The field order is header size, width, height, planes, bit count, compression, image size,
    // two resolutions, and two palette counts.
    putLe32(out, 40);
    putLe32(out, static_cast<uint32_t>(width));
    putLe32(out, static_cast<uint32_t>(heightField));
    putLe16(out, 1);
    putLe16(out, bitCount);
    putLe32(out, 0);  // BI_RGB
    putLe32(out, imageSize);
    putLe32(out, 2835);  // 72 dpi
    putLe32(out, 2835);
    putLe32(out, 0);
    putLe32(out, 0);
}

Bytes pixelRows(const Canvas& canvas, int bitCount, Rgba matte) {
    const int bytesPerPixel = bitCount / 8;
    // Rows are padded to a multiple of 4 bytes. For example, 5 pixels at 24 bits need 15 bytes,
    // which pads to 16.
    const int stride = (canvas.width() * bytesPerPixel + 3) & ~3;
    Bytes rows(static_cast<size_t>(stride) * canvas.height(), 0);
    for (int y = 0; y < canvas.height(); ++y) {
        // Canvas row 0 goes into the last stored row, because BMP data runs bottom-up.
        uint8_t* row = rows.data() + static_cast<size_t>(canvas.height() - 1 - y) * stride;
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba p = canvas.at(x, y);
            // A 24-bit file has no alpha, so each pixel is blended over the matte by its alpha.
            // 32-bit output keeps the colour as it is and stores alpha separately.
            if (bitCount == 24) p = mix(matte, withAlpha(p, 1), p.a);
            uint8_t* out = row + x * bytesPerPixel;
            // Bytes are stored blue, green, red and then alpha.
            out[0] = channel(p.b);
            out[1] = channel(p.g);
            out[2] = channel(p.r);
            if (bitCount == 32) out[3] = channel(p.a * 255);
        }
    }
    return rows;
}

Bytes maskRows(const Canvas& canvas) {
    // The mask has one bit per pixel, most significant bit first, with rows padded to 32 bits. For
    // example, a width of 20 gives a 4-byte stride. Pixels with alpha below 0.5 get their bit set.
    const int stride = ((canvas.width() + 31) / 32) * 4;
    Bytes rows(static_cast<size_t>(stride) * canvas.height(), 0);
    for (int y = 0; y < canvas.height(); ++y) {
        uint8_t* row = rows.data() + static_cast<size_t>(canvas.height() - 1 - y) * stride;
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y).a < 0.5) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return rows;
}

Bytes encodeBmp(const Canvas& canvas, int bitCount, Rgba matte) {
    const Bytes rows = pixelRows(canvas, bitCount, matte);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    // The file size and the pixel offset both count the 14-byte file header plus the 40-byte info
    // header.
    putLe32(out, static_cast<uint32_t>(14 + 40 + rows.size()));
    putLe32(out, 0);
    putLe32(out, 14 + 40);
    putInfoHeader(out, canvas.width(), canvas.height(), bitCount,
                  static_cast<uint32_t>(rows.size()));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

const std::array<uint32_t, 256>& crcTable() {
    // The table is built on first use and then reused for every later CRC.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The running value starts at all ones and is inverted at the end, and the bytes are processed low
// bit first through the table.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = crcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// These are the two running sums zlib's trailer expects, each kept modulo 65521.
uint32_t adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the chunk type and data but not the length, so it starts after the length is
    // written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks: no compression, just framing.
Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t offset = 0;
    // Stored blocks hold at most 65535 bytes each. For example, 70000 bytes split into 65535 and
    // 4465. The do-while makes empty input still produce one final empty block.
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        putLe16(out, static_cast<uint32_t>(length));
        // Each block's length is followed by its one's complement.
        putLe16(out, static_cast<uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    putBe32(out, adler32(raw));
    return out;
}

}  // namespace

Bytes encodeBmp24(const Canvas& canvas, Rgba matte) { return encodeBmp(canvas, 24, matte); }

Bytes encodeBmp32(const Canvas& canvas) { return encodeBmp(canvas, 32, {}); }

// The layout is a 6-byte header, one 16-byte directory entry per image, and then the image bodies
// in the same order. Each body is an info header with the height doubled, the 32-bit colour rows,
// and then the mask rows.
Bytes encodeIco(const std::vector<const Canvas*>& images) {
    std::vector<Bytes> bodies;
    for (const Canvas* image : images) {
        const Bytes colour = pixelRows(*image, 32, {});
        const Bytes mask = maskRows(*image);
        Bytes body;
        putInfoHeader(body, image->width(), image->height() * 2, 32,
                      static_cast<uint32_t>(colour.size() + mask.size()));
        body.insert(body.end(), colour.begin(), colour.end());
        body.insert(body.end(), mask.begin(), mask.end());
        bodies.push_back(std::move(body));
    }
    Bytes out;
    putLe16(out, 0);
    putLe16(out, 1);  // icon
    putLe16(out, static_cast<uint32_t>(images.size()));
    // The first body starts right after the directory, and each later offset adds the size of the
    // body before it.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Only the low byte of each dimension is stored, so a 256-pixel side is written as 0.
        out.push_back(static_cast<uint8_t>(images[i]->width() & 0xFF));
        out.push_back(static_cast<uint8_t>(images[i]->height() & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        putLe16(out, 1);   // planes
        putLe16(out, 32);  // bits per pixel
        putLe32(out, static_cast<uint32_t>(bodies[i].size()));
        putLe32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes encodePng(const Canvas& canvas) {
    Bytes raw;
    raw.reserve(static_cast<size_t>(canvas.width() * 4 + 1) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        // Each row begins with a filter-type byte of zero followed by width * 4 bytes, which
        // matches the reserve above.
        raw.push_back(0);  // filter: none
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba& p = canvas.at(x, y);
            raw.push_back(channel(p.r));
            raw.push_back(channel(p.g));
            raw.push_back(channel(p.b));
            raw.push_back(channel(p.a * 255));
        }
    }
    Bytes header;
    putBe32(header, static_cast<uint32_t>(canvas.width()));
    putBe32(header, static_cast<uint32_t>(canvas.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    // Any existing file is truncated. The result is false if opening fails, otherwise the stream
    // state after the flush.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace pictures
