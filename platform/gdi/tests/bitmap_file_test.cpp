// Bitmaps from BMP picture files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/tests/canvas.h"
#include "platform/system/tests/temp_folder.h"

namespace platform::gdi::testing {
namespace {

// Tests loadBitmapFile by writing hand-built BMP files to a temporary folder and reading every
// pixel back through a DC. bmpFile lays out the 14-byte file header and the 40-byte info header in
// little-endian order with putU16 and putU32. The tests cover bottom-up 24-bit rows with padding,
// palette pictures stored top-down after unused bytes, and damaged or missing files, which must
// give null and an error that starts with the path.
void putU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = value & 0xFF;
    out[at + 1] = value >> 8;
}

void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = (value >> (8 * i)) & 0xFF;
}

// A BMP file: file header, 40-byte info header, colour table, `gap` unused bytes, pixel rows.
std::vector<uint8_t> bmpFile(int width, int height, int bitCount,
                             const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels, size_t gap = 0) {
    // The pixels start after the colour table plus the gap. With 3 palette entries and a gap of 6,
    // the table ends at 14 + 40 + 12 = 66 and the pixels start at 72.
    const size_t tableEnd = 14 + 40 + palette.size() * 4;
    std::vector<uint8_t> file(tableEnd + gap, 0);
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 10, static_cast<uint32_t>(tableEnd + gap));
    putU32(file, 14, 40);
    // The width and height sit at offsets 18 and 22. A negative height, such as -2, is stored as
    // its two's-complement bits, which BMP reads as a top-down picture.
    putU32(file, 18, static_cast<uint32_t>(width));
    putU32(file, 22, static_cast<uint32_t>(height));
    // Offset 26 holds the plane count and 28 the bit count. Compression at offset 30 stays 0,
    // meaning uncompressed.
    putU16(file, 26, 1);
    putU16(file, 28, static_cast<uint16_t>(bitCount));
    putU32(file, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) putU32(file, 54 + i * 4, palette[i]);
    file.insert(file.end(), pixels.begin(), pixels.end());
    // The total size at offset 2 is written last, once the pixels have been appended.
    putU32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

class BitmapFile : public ::testing::Test {
protected:
    std::string write(const std::vector<uint8_t>& bytes) {
        // Every call writes the same file, so each test reads a file back before it writes the
        // next one.
        const std::string path = folder_ / "picture.bmp";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Every pixel of the bitmap, row by row.
    static std::vector<COLORREF> pixelsOf(HBITMAP bitmap) {
        BitmapDC dc(bitmap);
        const SIZE size = bitmapSize(bitmap);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) pixels.push_back(getPixel(dc.get(), x, y));
        }
        return pixels;
    }

    platform::testing::TempFolder folder_;
};

TEST_F(BitmapFile, TwentyFourBitRowsAreStoredBottomUpAndPadded) {
    // Rows of 2 pixels (6 bytes) padded to 8; the bottom row comes first.
    const std::vector<uint8_t> pixels = {
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // bottom: red, green
        0xFF, 0x00, 0x00, 0x80, 0x80, 0x80, 0, 0,  // top: blue, grey
    };
    std::string error;
    UniqueBitmap bitmap(loadBitmapFile(write(bmpFile(2, 2, 24, {}, pixels)), &error));
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(bitmapSize(bitmap.get()), (SIZE{2, 2}));
    EXPECT_EQ(pixelsOf(bitmap.get()), (std::vector<COLORREF>{kBlue, kGrey, kRed, kGreen}));
}

TEST_F(BitmapFile, PalettePicturesTopDownAndAfterAGap) {
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00};  // black, red, green
    // Each 8-bit row of 3 pixels is padded to 4 bytes, hence the trailing 0 in each row. Palette
    // entries are written little-endian as blue, green, red, 0, so 0xFF0000 is red.
    const std::vector<uint8_t> pixels = {0, 1, 2, 0, 2, 1, 0, 0};          // two top-down rows of 3
    std::string error;
    UniqueBitmap bitmap(
        loadBitmapFile(write(bmpFile(3, -2, 8, palette, pixels, /*gap=*/6)), &error));
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(pixelsOf(bitmap.get()),
              (std::vector<COLORREF>{kBlack, kRed, kGreen, kGreen, kRed, kBlack}));
}

TEST_F(BitmapFile, DamagedFilesGiveTheReasonAndNoBitmap) {
    // A valid 2 x 2 24-bit file: two rows of 6 bytes, each padded to 8.
    const std::vector<uint8_t> good = bmpFile(2, 2, 24, {}, std::vector<uint8_t>(16, 0));
    std::vector<uint8_t> notBmp = good;
    notBmp[0] = 'X';
    // Dropping 5 bytes leaves the pixel data short.
    std::vector<uint8_t> cutShort(good.begin(), good.end() - 5);
    std::vector<uint8_t> offsetInHeader = good;
    // Offset 20 points back into the headers instead of past them.
    putU32(offsetInHeader, 10, 20);
    std::vector<uint8_t> compressed = good;
    // Offset 30 holds the compression field.
    putU32(compressed, 30, 1);  // BI_RLE8
    for (const auto& bytes :
         {notBmp, cutShort, offsetInHeader, compressed, std::vector<uint8_t>{'B', 'M'}}) {
        std::string error;
        const std::string path = write(bytes);
        EXPECT_EQ(loadBitmapFile(path, &error), nullptr);
        // rfind(..., 0) == 0 checks that the message starts with the path, and the size check
        // requires a reason after ": ".
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2);
    }
    std::string error;
    EXPECT_EQ(loadBitmapFile(folder_ / "missing.bmp", &error), nullptr);
    EXPECT_EQ(error, folder_ / "missing.bmp" + ": cannot be opened");
}

}  // namespace
}  // namespace platform::gdi::testing
