// Handles: selection, deletion, stock objects, memory DCs.
#include <gtest/gtest.h>

#include "platform/gdi/tests/canvas.h"

namespace platform::gdi::testing {
namespace {

// A fresh surface DC holds the stock white brush, so selecting red hands that back; reselecting it
// returns red, which is then free to delete.
TEST(Objects, SelectReturnsThePreviousObjectAndDeleteEndsTheHandle) {
    Canvas canvas(4, 4);
    HBRUSH red = createSolidBrush(kRed);
    HGDIOBJ previous = selectObject(canvas.dc(), red);
    EXPECT_EQ(previous, getStockObject(WHITE_BRUSH));
    EXPECT_EQ(selectObject(canvas.dc(), static_cast<HBRUSH>(previous)), red);
    EXPECT_TRUE(deleteObject(red));
    EXPECT_FALSE(deleteObject(red));
    // A deleted handle can no longer be selected, and the failure shows as null.
    EXPECT_EQ(selectObject(canvas.dc(), red), nullptr);
    EXPECT_FALSE(deleteObject(canvas.dc()));  // a DC is no drawing object
}

// The brush is deleted while still selected, yet rectangle fills with it; the outline comes from
// the DC's default pen, which is black.
TEST(Objects, DeletedButSelectedObjectsKeepDrawing) {
    Canvas canvas(4, 4);
    HBRUSH red = createSolidBrush(kRed);
    selectObject(canvas.dc(), red);
    deleteObject(red);
    rectangle(canvas.dc(), 0, 0, 4, 4);
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.at(0, 0), kBlack);
}

TEST(Objects, StockObjectsSurviveDeletion) {
    HGDIOBJ black = getStockObject(BLACK_BRUSH);
    ASSERT_NE(black, nullptr);
    // Deleting a stock object reports success, but the handle keeps filling afterwards.
    EXPECT_TRUE(deleteObject(black));
    Canvas canvas(2, 2);
    EXPECT_TRUE(fillRect(canvas.dc(), {0, 0, 1, 1}, static_cast<HBRUSH>(black)));
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    EXPECT_EQ(getStockObject(9), nullptr);  // no stock object has that number
}

TEST(MemoryDC, DrawsIntoItsBitmapThatOnlyOneDCMayHold) {
    // With a null DC the bitmap is 5x3 and starts black; the first select returns the memory DC's
    // initial bitmap, which is kept so it can be selected back.
    UniqueBitmap bitmap(createCompatibleBitmap(nullptr, 5, 3));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmapSize(bitmap.get()), (SIZE{5, 3}));
    UniqueDC first(createCompatibleDC(nullptr));
    UniqueDC second(createCompatibleDC(first.get()));
    HBITMAP initial = selectObject(first.get(), bitmap.get());
    ASSERT_NE(initial, nullptr);
    // The bitmap is already in first, so second refuses it.
    EXPECT_EQ(selectObject(second.get(), bitmap.get()), nullptr);
    EXPECT_EQ(getPixel(first.get(), 4, 2), kBlack);
    // x = 5 is one past the 5-pixel width, so the read fails.
    EXPECT_EQ(getPixel(first.get(), 5, 2), CLR_INVALID);
    UniqueBrush red(createSolidBrush(kRed));
    // The fill reaches past the bitmap and is cut to it: (4, 2) turns red, while (0, 0) lies
    // outside the fill and stays black.
    fillRect(first.get(), {1, 1, 9, 9}, red.get());
    EXPECT_EQ(getPixel(first.get(), 4, 2), kRed);
    EXPECT_EQ(getPixel(first.get(), 0, 0), kBlack);

    // Given back, it may go into the other DC, which sees what was drawn.
    selectObject(first.get(), initial);
    // Only after first gets its initial bitmap back is the bitmap free for second.
    EXPECT_NE(selectObject(second.get(), bitmap.get()), nullptr);
    EXPECT_EQ(getPixel(second.get(), 1, 1), kRed);
}

TEST(MemoryDC, WindowDCsTakeNoBitmap) {
    Canvas canvas(2, 2);
    UniqueBitmap bitmap(createCompatibleBitmap(canvas.dc(), 2, 2));
    // A surface DC refuses bitmaps, and a zero-width bitmap is never made.
    EXPECT_EQ(selectObject(canvas.dc(), bitmap.get()), nullptr);
    EXPECT_EQ(createCompatibleBitmap(nullptr, 0, 4), nullptr);
}

TEST(SurfaceDC, RefusesSurfacesItCannotDrawOn) {
    cairo_surface_t* alphaOnly = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    // An A8 surface has no colour channels to draw on; a null surface is refused as well.
    EXPECT_EQ(createSurfaceDC(alphaOnly, {}, {0, 0, 4, 4}), nullptr);
    cairo_surface_destroy(alphaOnly);
    EXPECT_EQ(createSurfaceDC(nullptr, {}, {0, 0, 4, 4}), nullptr);
}

TEST(SurfaceDC, ClipNarrowsAndIsReportedInLogicalCoordinates) {
    const RECT clip{2, 2, 8, 8};
    // The clip is in surface pixels: {2, 2, 8, 8} with origin (1, 1) reads back as logical {1, 1,
    // 7, 7}, and narrowing it by logical {0, 0, 3, 3} leaves {1, 1, 3, 3}, which is surface {2, 2,
    // 4, 4}, the only place the oversized fill lands.
    Canvas canvas(10, 10, {1, 1}, &clip);
    RECT box;
    ASSERT_TRUE(getClipBox(canvas.dc(), box));
    EXPECT_EQ(box, (RECT{1, 1, 7, 7}));
    intersectClipRect(canvas.dc(), {0, 0, 3, 3});
    getClipBox(canvas.dc(), box);
    EXPECT_EQ(box, (RECT{1, 1, 3, 3}));
    UniqueBrush red(createSolidBrush(kRed));
    fillRect(canvas.dc(), {-5, -5, 20, 20}, red.get());
    EXPECT_EQ(canvas.inkBox(), (RECT{2, 2, 4, 4}));
}

TEST(SurfaceDC, KeepsTheSurfaceAliveUntilReleased) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 3);
    // The DC holds its own reference, so the caller's destroy does not end the surface; setPixel
    // returns the colour it set.
    HDC dc = createSurfaceDC(surface, {}, {0, 0, 3, 3});
    cairo_surface_destroy(surface);
    EXPECT_EQ(setPixel(dc, 1, 1, kRed), kRed);
    EXPECT_EQ(getPixel(dc, 1, 1), kRed);
    releaseSurfaceDC(dc);
    // Once released, the handle is dead and every call on it fails with CLR_INVALID.
    EXPECT_EQ(getPixel(dc, 1, 1), CLR_INVALID);
    EXPECT_EQ(setTextColor(dc, kRed), CLR_INVALID);
}

}  // namespace
}  // namespace platform::gdi::testing
