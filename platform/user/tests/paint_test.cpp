/*
 * Checks painting on the headless display: when WM_PAINT arrives and for which area, the default
 * erase, how children draw into the top-level window's raster clipped to it, and the caption and
 * frame. PaintTest's paintIn installs a handler that fills each listed window's client area in its
 * colour and records the rcPaint of every paint. Tests then read both what was asked to repaint
 * and the resulting pixels, through display::headless::pixel in each window's client coordinates.
 */
#include "platform/user/paint.h"

#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/system_colors.h"
#include "platform/user/focus.h"
#include "platform/user/tests/window_fixture.h"
#include "platform/user/window_pos.h"

namespace platform::user::testing {
namespace {

using display::headless::pixel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void fill(HDC dc, const RECT& rect, COLORREF color) {
    // The brush lives only for this fill and is released when the UniqueBrush leaves scope.
    gdi::UniqueBrush brush(gdi::createSolidBrush(color));
    gdi::fillRect(dc, rect, brush.get());
}

class PaintTest : public WindowTest {
protected:
    // Windows paint their whole client area in their colour; rcPaint of each paint is kept.
    void paintIn(std::map<HWND, COLORREF> colors) {
        // Replaces earlier colours; the handler looks colors_ up at each paint.
        colors_ = std::move(colors);
        testHandler() = [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Other messages, and windows not in the map, fall through to the default handling.
            if (message != WM_PAINT || colors_.count(hwnd) == 0) return std::nullopt;
            PAINTSTRUCT paint{};
            HDC dc = beginPaint(hwnd, &paint);
            // rcPaint is read after beginPaint has filled it with the area being repainted.
            painted_.emplace_back(hwnd, paint.rcPaint);
            RECT client{};
            getClientRect(hwnd, &client);
            // Fills the whole client area; painted_ is what records which part was asked for.
            fill(dc, client, colors_[hwnd]);
            endPaint(hwnd, &paint);
            return 0;
        };
    }

    std::map<HWND, COLORREF> colors_;
    std::vector<std::pair<HWND, RECT>> painted_;
};

TEST_F(PaintTest, PaintComesOnlyForInvalidAreasAfterPostedMessages) {
    HWND hwnd = topLevel(WS_POPUP, {0, 0, 100, 80});
    paintIn({{hwnd, kRed}});
    runUntilIdle();
    EXPECT_TRUE(painted_.empty());  // hidden windows do not paint
    showWindow(hwnd, SW_SHOWNA);
    postMessage(hwnd, WM_USER, 0, 0);
    runUntilIdle();
    // Paint comes after the posted WM_USER even though the window was invalid first.
    auto order = messageLog().only({WM_USER, WM_PAINT});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].message, static_cast<UINT>(WM_USER));
    ASSERT_EQ(painted_.size(), 1u);
    // The first paint covers the whole 100 by 80 client area.
    EXPECT_EQ(painted_[0].second, (RECT{0, 0, 100, 80}));
    runUntilIdle();
    // The paint validated the area, so a second run finds nothing to paint.
    EXPECT_EQ(painted_.size(), 1u);

    RECT part{10, 10, 20, 30};
    // false: no erase is asked for this area.
    invalidateRect(hwnd, &part, false);
    RECT update{};
    EXPECT_TRUE(getUpdateRect(hwnd, &update));
    EXPECT_EQ(update, part);
    runUntilIdle();
    ASSERT_EQ(painted_.size(), 2u);
    EXPECT_EQ(painted_[1].second, part);

    invalidateRect(hwnd, &part, false);
    // nullptr validates the whole window, dropping the pending part before it is painted.
    validateRect(hwnd, nullptr);
    EXPECT_FALSE(getUpdateRect(hwnd, &update));
    runUntilIdle();
    EXPECT_EQ(painted_.size(), 2u);
}

TEST_F(PaintTest, EraseFillsWithTheClassBackgroundAndPaintDraws) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    testHandler() = [](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) return std::nullopt;
        PAINTSTRUCT paint{};
        HDC dc = beginPaint(target, &paint);
        EXPECT_FALSE(paint.fErase);  // the default erase did it
        fill(dc, {10, 10, 20, 20}, kRed);
        endPaint(target, &paint);
        return 0;
    };
    runUntilIdle();
    // Outside the red square the erase left the class background, white; the square covers 10..19,
    // so (20, 20) is past it.
    EXPECT_EQ(pixel(hwnd, 0, 0), kWhite);
    EXPECT_EQ(pixel(hwnd, 10, 10), kRed);
    EXPECT_EQ(pixel(hwnd, 19, 19), kRed);
    EXPECT_EQ(pixel(hwnd, 20, 20), kWhite);
    // x 60 is one past the 60-pixel width, so no pixel exists there.
    EXPECT_EQ(pixel(hwnd, 60, 0), CLR_INVALID);
    // One erase for the one paint.
    EXPECT_EQ(messageLog().count(hwnd, WM_ERASEBKGND), 1u);
}

TEST_F(PaintTest, ChildrenPaintAtTheirPlaceClippedToTheParent) {
    HWND parent = topLevel(WS_POPUP | WS_VISIBLE | WS_DLGFRAME, {0, 0, 106, 106});
    HWND inner = child(parent, {80, 10, 140, 30}, 1);  // reaches past the parent's right edge
    paintIn({{parent, kWhite}, {inner, kGreen}});
    runUntilIdle();
    cairo_surface_t* raster = windowRaster(parent);
    ASSERT_NE(raster, nullptr);
    // The raster belongs to the top-level window; a child has none and draws into its parent's, as
    // the last check shows.
    EXPECT_EQ(cairo_image_surface_get_width(raster), 106);  // the whole window, frame included
    POINT origin{};
    ASSERT_TRUE(clientOriginInRaster(inner, &origin));
    // The child's client at (80, 10) sits at (83, 13) in the raster: the parent's dialog frame
    // offsets its client by 3 each way.
    EXPECT_EQ(origin, (POINT{83, 13}));
    EXPECT_EQ(pixel(inner, 0, 0), kGreen);
    // The parent's client is 106 - 2 * 3 = 100 wide, so x 99 is its last column and still green, x
    // 79 is left of the child, and x 100 is already frame.
    EXPECT_EQ(pixel(parent, 99, 15), kGreen);
    EXPECT_EQ(pixel(parent, 79, 15), kWhite);
    EXPECT_NE(pixel(parent, 100, 15), kGreen);  // the parent's frame stays
    EXPECT_EQ(windowRaster(inner), nullptr);
}

TEST_F(PaintTest, ClippingChildrenKeepsTheirPixelsWhenOnlyTheParentRepaints) {
    // One round without and one with WS_CLIPCHILDREN; both must end with the child's pixels green,
    // by different routes.
    for (DWORD clip : {0u, static_cast<unsigned>(WS_CLIPCHILDREN)}) {
        HWND parent = topLevel(WS_POPUP | WS_VISIBLE | clip, {0, 0, 100, 100});
        HWND inner = child(parent, {10, 10, 30, 30}, 1);
        paintIn({{parent, kRed}, {inner, kGreen}});
        runUntilIdle();
        EXPECT_EQ(pixel(parent, 15, 15), kGreen);
        painted_.clear();
        // true asks for the whole parent to be erased.
        invalidateRect(parent, nullptr, true);
        runUntilIdle();
        if (clip != 0) {
            ASSERT_EQ(painted_.size(), 1u);  // the child is left alone, and so are its pixels
            EXPECT_EQ(painted_[0].first, parent);
        } else {
            ASSERT_EQ(painted_.size(), 2u);  // the parent paints over it, then the child
            EXPECT_EQ(painted_[0].first, parent);
            EXPECT_EQ(painted_[1].first, inner);
        }
        EXPECT_EQ(pixel(parent, 15, 15), kGreen);
        EXPECT_EQ(pixel(parent, 5, 5), kRed);
        // The next round builds its own pair of windows.
        destroyWindow(parent);
    }
}

TEST_F(PaintTest, UpdateWindowPaintsNowAndMovingAChildRepaintsWhereItWas) {
    HWND parent = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND inner = child(parent, {10, 10, 30, 30}, 1);
    paintIn({{parent, kRed}, {inner, kGreen}});
    // updateWindow paints at once, parent then child, without runUntilIdle: two paints.
    EXPECT_TRUE(updateWindow(parent));
    EXPECT_EQ(painted_.size(), 2u);
    EXPECT_EQ(pixel(parent, 15, 15), kGreen);
    // The child moves to 50..70 in the parent's client.
    moveWindow(inner, 50, 50, 20, 20);
    updateWindow(parent);
    // The parent repaints the old place, so red shows where the child was.
    EXPECT_EQ(pixel(parent, 15, 15), kRed);
    EXPECT_EQ(pixel(parent, 55, 55), kGreen);
}

TEST_F(PaintTest, FramesOfCaptionedWindowsAreDrawn) {
    HWND hwnd = topLevel(WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
    runUntilIdle();
    EXPECT_GE(messageLog().count(hwnd, WM_NCPAINT), 1u);
    cairo_surface_t* raster = windowRaster(hwnd);
    ASSERT_NE(raster, nullptr);
    POINT origin{};
    clientOriginInRaster(hwnd, &origin);
    // The client starts 3 in and 21 down: the 18 rows between the 3-pixel frame and the client top
    // are the caption bar that the next test scans.
    EXPECT_EQ(origin, (POINT{3, 21}));
    EXPECT_EQ(pixel(hwnd, 0, -10), RGB(10, 36, 106));    // the active caption
    EXPECT_EQ(pixel(hwnd, -1, 10), RGB(212, 208, 200));  // the frame
    EXPECT_EQ(pixel(hwnd, 0, 0), kWhite);
}

TEST_F(PaintTest, TheCaptionShowsTheWindowsTitle) {
    // Caption-text pixels on the caption bar (client y -18 to -1), left part only.
    auto titlePixels = [](HWND hwnd) {
        int count = 0;
        for (int y = -18; y < 0; ++y)
            for (int x = 0; x < 60; ++x) count += pixel(hwnd, x, y) == sysColor(COLOR_CAPTIONTEXT);
        return count;
    };
    HWND untitled = topLevel(WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
    HWND titled = topLevel(WS_CAPTION | WS_VISIBLE, {0, 120, 100, 220});
    setWindowText(titled, "Tamsuite");
    setForegroundWindow(titled);
    runUntilIdle();
    EXPECT_EQ(titlePixels(untitled), 0);
    EXPECT_GT(titlePixels(titled), 20);
}

TEST_F(PaintTest, DcsFailForUnknownWindowsAndMeasuringDcDrawsNowhere) {
    // A value naming no window gives no DC.
    EXPECT_EQ(getDC(windowFromValue(0x7FFFFFF0)), nullptr);
    // A null window gives a measuring DC, not tied to any window's pixels.
    HDC measuring = getDC(nullptr);
    ASSERT_NE(measuring, nullptr);
    EXPECT_EQ(releaseDC(nullptr, measuring), 1);
    // The first release returns 1; releasing the same DC again returns 0.
    EXPECT_EQ(releaseDC(nullptr, measuring), 0);
    PAINTSTRUCT paint{};
    EXPECT_EQ(beginPaint(windowFromValue(0x7FFFFFF0), &paint), nullptr);
}

}  // namespace
}  // namespace platform::user::testing
