/*
 * Checks the static control: the background its parent gives and the text drawn on it, image
 * styles that size the control to its image unless the image is centred, click notifications only
 * under SS_NOTIFY, and telling a system-colour class background from a brush handle. Tests use
 * ControlTest's frame and control helpers, set answer to reply for the parent window, and read
 * what the parent received through commands. solidBitmap builds the test images by filling a
 * bitmap through a memory DC.
 */
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

using StaticTest = ControlTest;

gdi::UniqueBitmap solidBitmap(int width, int height, COLORREF color) {
    gdi::UniqueBitmap bitmap(gdi::createCompatibleBitmap(nullptr, width, height));
    gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
    // Destroyed before the DC, so the bitmap is no longer selected into any DC when it is
    // returned.
    gdi::ScopedSelection selected(dc.get(), bitmap.get());
    gdi::UniqueBrush brush(gdi::createSolidBrush(color));
    gdi::fillRect(dc.get(), {0, 0, width, height}, brush.get());
    return bitmap;
}

TEST_F(StaticTest, TextDrawsOnTheBackgroundTheParentGives) {
    HWND parent = frame();
    gdi::UniqueBrush yellow(gdi::createSolidBrush(RGB(255, 255, 0)));
    std::vector<LPARAM> asked;
    // The parent answers WM_CTLCOLORSTATIC with the yellow brush and records lParam, the control
    // that asked.
    answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLORSTATIC) return std::nullopt;
        asked.push_back(lParam);
        return reinterpret_cast<LRESULT>(yellow.get());
    };
    HWND text = control(parent, WC_STATIC, "IIIIIIII", SS_LEFT, {10, 10, 200, 30}, 5);
    runUntilIdle();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(headless::pixel(text, 150, 15), RGB(255, 255, 0));
    int dark = 0;
    for (int x = 0; x < 40; ++x) {
        // Counts black pixels in the top-left 40 by 14 area, where the letters are drawn.
        for (int y = 0; y < 14; ++y) dark += headless::pixel(text, x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(dark, 10);  // the text, in the window text colour

    // Without an answer from the parent: the button face.
    answer = nullptr;
    // With no text, the pixel at (5, 5) shows only the background.
    setWindowText(text, "");
    runUntilIdle();
    EXPECT_EQ(headless::pixel(text, 5, 5), sysColor(COLOR_3DFACE));
}

TEST_F(StaticTest, ImageControlsTakeTheirImagesSize) {
    HWND parent = frame();
    HWND bitmapControl = control(parent, WC_STATIC, "", SS_BITMAP, {10, 10, 100, 100}, 1);
    gdi::UniqueBitmap blue = solidBitmap(12, 8, RGB(0, 0, 255));
    // STM_SETIMAGE returns the previous image; there was none.
    EXPECT_EQ(sendMessage(bitmapControl, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(blue.get())),
              0);
    runUntilIdle();
    RECT client{};
    getClientRect(bitmapControl, &client);
    // The control was 90 by 90 and now matches the 12 by 8 bitmap.
    EXPECT_EQ(client, (RECT{0, 0, 12, 8}));
    EXPECT_EQ(headless::pixel(bitmapControl, 11, 7), RGB(0, 0, 255));
    EXPECT_EQ(sendMessage(bitmapControl, STM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(blue.get()));

    gdi::UniqueBitmap red = solidBitmap(4, 4, RGB(255, 0, 0));
    gdi::UniqueBitmap mask = solidBitmap(4, 4, RGB(0, 0, 0));
    ICONINFO info;
    info.hbmColor = red.get();
    info.hbmMask = mask.get();
    gdi::UniqueIcon icon(gdi::createIconIndirect(info));
    HWND centred = control(parent, WC_STATIC, "", SS_ICON | SS_CENTERIMAGE, {10, 50, 30, 70}, 2);
    sendMessage(centred, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    runUntilIdle();
    getClientRect(centred, &client);
    EXPECT_EQ(client, (RECT{0, 0, 20, 20}));  // kept: the icon is centred
    // A 4 by 4 icon centred in 20 by 20 starts at (20 - 4) / 2 = 8, so (8, 8) is red and (2, 2)
    // the face colour.
    EXPECT_EQ(headless::pixel(centred, 8, 8), RGB(255, 0, 0));
    EXPECT_EQ(headless::pixel(centred, 2, 2), sysColor(COLOR_3DFACE));
}

TEST_F(StaticTest, OnlyNotifyingStaticsReportClicks) {
    HWND parent = frame();
    HWND quiet = control(parent, WC_STATIC, "a", SS_LEFT, {10, 10, 50, 30}, 1);
    HWND notifying = control(parent, WC_STATIC, "b", SS_LEFT | SS_NOTIFY, {60, 10, 100, 30}, 2);
    headless::click(quiet, {5, 5});
    headless::click(notifying, {5, 5});
    runUntilIdle();
    // Only the SS_NOTIFY control reported, with its id 2 and STN_CLICKED.
    auto clicks = commands(parent);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 2);
    EXPECT_EQ(clicks[0].code, STN_CLICKED);
}

TEST_F(StaticTest, SystemColourBackgroundsAreNotTakenForBrushHandles) {
    // A class background of COLOR_* + 1 is a small number; a brush handle never is.
    gdi::UniqueBrush brush(gdi::createSolidBrush(RGB(1, 2, 3)));
    // Checks the premise: a brush handle small enough would be read as a colour index.
    EXPECT_GT(reinterpret_cast<uintptr_t>(brush.get()), 0x100u);
    EXPECT_EQ(backgroundBrush(brush.get()), brush.get());
    // COLOR_WINDOW + 1 is read as a colour index and answered with that system colour's brush.
    EXPECT_EQ(backgroundBrush(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
              sysColorBrush(COLOR_WINDOW));
}

}  // namespace
}  // namespace platform::user::testing
