// Copies between DCs: plain, stretched, colour-keyed and with raster operations.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/tests/canvas.h"

namespace platform::gdi::testing {
namespace {

// Tests bitBlt, stretchBlt, transparentBlt and patBlt on a Canvas, checking exact pixels and the
// box that inkBox reports around what was drawn. The cases cover copies between logical origins,
// source areas that run off the source, overlapping copies within one surface, nearest-pixel
// stretching up and down, colour keys, and each named raster operation as a bitwise mix of
// destination, source and brush. A last test checks that bad arguments fail and draw nothing.
TEST(BitBlt, CopiesTheRectangleBetweenOrigins) {
    UniqueBitmap picture = makeBitmap({{kRed, kGreen, kBlue}, {kBlack, kGrey, kRed}});
    BitmapDC source(picture.get());
    Canvas canvas(20, 20, {4, 4});
    // The canvas origin is (4, 4), so logical (2, 3) lands at device (6, 7). Source column 1
    // starts at green, and the 2 x 2 block ends at (8, 9).
    ASSERT_TRUE(bitBlt(canvas.dc(), 2, 3, 2, 2, source.get(), 1, 0, SRCCOPY));
    EXPECT_EQ(canvas.inkBox(), (RECT{6, 7, 8, 9}));
    EXPECT_EQ(canvas.at(6, 7), kGreen);
    EXPECT_EQ(canvas.at(7, 7), kBlue);
    EXPECT_EQ(canvas.at(6, 8), kGrey);
    EXPECT_EQ(canvas.at(7, 8), kRed);
}

TEST(BitBlt, SourcePixelsOutsideTheSourceLeaveTheDestination) {
    UniqueBitmap picture = makeBitmap({{kRed, kRed}, {kRed, kRed}});
    BitmapDC source(picture.get());
    Canvas canvas(10, 10);
    // The source x range is -1 to 3 but the source is only 2 wide, so only columns 0-1 exist. They
    // land at destination x 1-2 in rows 0-1, and the call still succeeds.
    ASSERT_TRUE(bitBlt(canvas.dc(), 0, 0, 5, 5, source.get(), -1, 0, SRCCOPY));
    EXPECT_EQ(canvas.inkBox(), (RECT{1, 0, 3, 2}));
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsThePictureAsItWas) {
    Canvas canvas(10, 4);
    for (int x = 0; x < 5; ++x) setPixel(canvas.dc(), x, 0, RGB(static_cast<BYTE>(x * 10), 0, 0));
    // Shifting right by one within the same row checks that each pixel moves intact rather than
    // the first value being smeared along the row.
    ASSERT_TRUE(bitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(canvas.at(x, 0), RGB(static_cast<BYTE>((x - 1) * 10), 0, 0));
}

TEST(StretchBlt, TakesTheNearestPixel) {
    UniqueBitmap picture = makeBitmap({{kRed, kGreen}, {kBlue, kBlack}});
    BitmapDC source(picture.get());
    Canvas canvas(10, 10);
    // 2 x 2 up to 4 x 6: each source pixel becomes 2 x 3.
    ASSERT_TRUE(stretchBlt(canvas.dc(), 1, 1, 4, 6, source.get(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(canvas.inkBox(), (RECT{1, 1, 5, 7}));
    // Each destination offset maps to source offset x / 2 and y / 3. (2, 3) has offsets (1, 2),
    // giving source (0, 0), red. (1, 4) has offsets (0, 3), giving (0, 1), blue. (4, 6) has
    // offsets (3, 5), giving (1, 1), black.
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.at(2, 3), kRed);
    EXPECT_EQ(canvas.at(3, 1), kGreen);
    EXPECT_EQ(canvas.at(1, 4), kBlue);
    EXPECT_EQ(canvas.at(4, 6), kBlack);

    // 4 x 1 down to 2 x 1: columns 0 and 2.
    UniqueBitmap row = makeBitmap({{kRed, kGreen, kBlue, kGrey}});
    BitmapDC rowSource(row.get());
    stretchBlt(canvas.dc(), 6, 8, 2, 1, rowSource.get(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(canvas.at(6, 8), kRed);
    EXPECT_EQ(canvas.at(7, 8), kBlue);
}

TEST(TransparentBlt, LeavesKeyColouredPixelsUntouched) {
    const COLORREF key = RGB(192, 192, 192);
    UniqueBitmap picture = makeBitmap({{key, kRed}, {kBlue, key}});
    BitmapDC source(picture.get());
    Canvas canvas(6, 6);
    UniqueBrush green(createSolidBrush(kGreen));
    fillRect(canvas.dc(), {0, 0, 6, 6}, green.get());
    // 2 x 2 stretched to 4 x 4 at (1, 1) makes each source pixel 2 x 2. The key pixels, source (0,
    // 0) and (1, 1), cover (1-2, 1-2) and (3-4, 3-4), where green shows through.
    ASSERT_TRUE(transparentBlt(canvas.dc(), 1, 1, 4, 4, source.get(), 0, 0, 2, 2, key));
    EXPECT_EQ(canvas.at(1, 1), kGreen);
    EXPECT_EQ(canvas.at(2, 2), kGreen);
    EXPECT_EQ(canvas.at(3, 1), kRed);
    EXPECT_EQ(canvas.at(1, 3), kBlue);
    EXPECT_EQ(canvas.at(4, 4), kGreen);
    EXPECT_EQ(canvas.inkColours(kGreen), (std::vector<COLORREF>{kRed, kBlue}));
}

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

class RasterOperation : public ::testing::TestWithParam<RopCase> {};

// Destination 0x3C3C3C, source 0x0F0F0F, pattern (brush) 0xF0F0F0.
TEST_P(RasterOperation, CombinesDestinationSourceAndPattern) {
    UniqueBitmap picture = makeBitmap({{RGB(0x0F, 0x0F, 0x0F)}});
    BitmapDC source(picture.get());
    Canvas canvas(3, 1);
    setPixel(canvas.dc(), 1, 0, RGB(0x3C, 0x3C, 0x3C));
    UniqueBrush pattern(createSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
    // The selected brush is the pattern the raster operations combine.
    selectObject(canvas.dc(), pattern.get());
    ASSERT_TRUE(bitBlt(canvas.dc(), 1, 0, 1, 1, source.get(), 0, 0, GetParam().rop));
    EXPECT_EQ(canvas.at(1, 0), GetParam().expected);
    // The neighbouring pixel keeps the canvas white, so only the 1 x 1 destination changed.
    EXPECT_EQ(canvas.at(0, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterOperation,
                         ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, RGB(0x0F, 0x0F, 0x0F)},
                                           RopCase{"SRCPAINT", SRCPAINT, RGB(0x3F, 0x3F, 0x3F)},
                                           RopCase{"SRCAND", SRCAND, RGB(0x0C, 0x0C, 0x0C)},
                                           RopCase{"SRCINVERT", SRCINVERT, RGB(0x33, 0x33, 0x33)},
                                           RopCase{"NOTSRCCOPY", NOTSRCCOPY, RGB(0xF0, 0xF0, 0xF0)},
                                           RopCase{"DSTINVERT", DSTINVERT, RGB(0xC3, 0xC3, 0xC3)},
                                           RopCase{"PATCOPY", PATCOPY, RGB(0xF0, 0xF0, 0xF0)},
                                           RopCase{"PATINVERT", PATINVERT, RGB(0xCC, 0xCC, 0xCC)},
                                           RopCase{"BLACKNESS", BLACKNESS, kBlack},
                                           RopCase{"WHITENESS", WHITENESS, kWhite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Blit, BadArgumentsFailAndDrawNothing) {
    UniqueBitmap picture = makeBitmap({{kRed}});
    BitmapDC source(picture.get());
    Canvas canvas(4, 4);
    // An unknown raster code, a null source and a negative width each fail.
    EXPECT_FALSE(bitBlt(canvas.dc(), 0, 0, 1, 1, source.get(), 0, 0, 0x12345678));
    EXPECT_FALSE(bitBlt(canvas.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(stretchBlt(canvas.dc(), 0, 0, -1, 1, source.get(), 0, 0, 1, 1, SRCCOPY));
    // SRCCOPY needs a source, which patBlt does not take, so it is refused. BLACKNESS needs none
    // and paints.
    EXPECT_FALSE(patBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(canvas.inkBox(), RECT{});
    EXPECT_TRUE(patBlt(canvas.dc(), 0, 0, 2, 1, BLACKNESS));
    EXPECT_EQ(canvas.inkBox(), (RECT{0, 0, 2, 1}));
}

}  // namespace
}  // namespace platform::gdi::testing
