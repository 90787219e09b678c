/*
 * Drives the status bar control through its messages, on a frame from the controls fixture, and
 * checks its geometry, part layout, stored texts, painting and tooltips against exact numbers.
 * Each test makes a bar with the same styles and id through makeBar, sets the right edges of its
 * parts with setParts, and reads part rectangles back through partRect. Checks of pixels or tip
 * windows first let the event loop run with runUntilIdle or runFor, since drawing and tip timing
 * happen there. The tip tests also find the tooltip window by scanning the frame's siblings, and
 * they watch the parent's WM_NOTIFY traffic through answer.
 */
#include "platform/user/controls/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/event_loop.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

// The main window's layout: seven parts measured from the right, the last reaching the border.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS | CCS_BOTTOM;

class StatusBarTest : public ControlTest {
protected:
    // Every bar gets the same styles, an empty first text and control id 0xE801, which the first
    // test reads back with getDlgCtrlID.
    HWND makeBar(HWND parent) { return createStatusBar(kStyle, "", parent, 0xE801); }

    static RECT partRect(HWND bar, int part) {
        RECT rect{};
        // ASSERT_* cannot be used in a function that returns a value, so a failed SB_GETRECT is
        // only recorded and the zero-initialised rectangle comes back.
        EXPECT_TRUE(sendMessage(bar, SB_GETRECT, static_cast<WPARAM>(part),
                                reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    static void setParts(HWND bar, std::vector<int> edges) {
        // The vector is taken by value so a braced list can be passed straight in; its size
        // becomes the part count and its data the array of right edges, where -1 makes the part
        // run to the right border.
        ASSERT_TRUE(
            sendMessage(bar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())));
    }
};

TEST_F(StatusBarTest, SpansTheBottomOfItsParentAndKeepsItsMinimumHeight) {
    HWND parent = frame({100, 100, 700, 400});
    HWND bar = makeBar(parent);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(getDlgCtrlID(bar), 0xE801);
    RECT rect{};
    getWindowRect(bar, &rect);
    // The height the bar picks on its own; it is only checked to be at least 20.
    const int natural = rect.bottom - rect.top;
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 700);
    EXPECT_EQ(rect.bottom, 400);
    EXPECT_GE(natural, 20);

    // The minimum takes effect at once, without a WM_SIZE, and the bar grows upwards while keeping
    // its bottom at 400.
    sendMessage(bar, SB_SETMINHEIGHT, 40, 0);
    getWindowRect(bar, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 44);  // the minimum and a 2-pixel border above and below
    EXPECT_EQ(rect.bottom, 400);

    // The parent grows and passes WM_SIZE on.
    setWindowPos(parent, nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER);
    // The bar recomputes its place only when it gets WM_SIZE itself. The parent now spans 100..900
    // and ends at 600, so with the 44-pixel height kept the top is 600 - 44 = 556.
    sendMessage(bar, WM_SIZE, 0, 0);
    getWindowRect(bar, &rect);
    EXPECT_EQ(rect, (RECT{100, 556, 900, 600}));
}

TEST_F(StatusBarTest, PartsEndAtTheirRightEdgesAndMinusOneReachesTheBorder) {
    HWND parent = frame({0, 0, 600, 300});
    HWND bar = makeBar(parent);
    RECT client{};
    getClientRect(bar, &client);
    // The bar's own client width; the edges below are given relative to it so the layout follows
    // whatever width the frame produces.
    const int w = client.right;
    EXPECT_EQ(partRect(bar, 0).right, w);  // a new bar: one part, to the border

    setParts(bar, {w - 400, w - 320, w - 180, w - 120, w - 77, w - 20, -1});
    // With wParam 0, SB_GETPARTS only returns the count and writes nothing.
    EXPECT_EQ(sendMessage(bar, SB_GETPARTS, 0, 0), 7);
    int edges[7] = {};
    sendMessage(bar, SB_GETPARTS, 7, reinterpret_cast<LPARAM>(edges));
    EXPECT_EQ(edges[6], -1);
    EXPECT_EQ(edges[0], w - 400);
    const RECT first = partRect(bar, 0);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, w - 400);
    // Parts sit 2 pixels in from the top and bottom of the client area. Each part after the first
    // starts 2 pixels right of the previous edge, so part 1 begins at w - 398.
    EXPECT_EQ(first.top, 2);
    EXPECT_EQ(first.bottom, client.bottom - 2);
    EXPECT_EQ(partRect(bar, 1).left, w - 400 + 2);
    EXPECT_EQ(partRect(bar, 5).right, w - 20);
    // The last part, given -1, starts 2 pixels past part 5's edge at w - 18 and ends exactly at
    // the client width w.
    EXPECT_EQ(partRect(bar, 6).left, w - 20 + 2);
    EXPECT_EQ(partRect(bar, 6).right, w);

    // Bad requests change nothing.
    EXPECT_FALSE(sendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    // A count of zero, a count of 257 and a null edge array are each refused, and the count stays
    // 7 afterwards.
    EXPECT_FALSE(sendMessage(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(sendMessage(bar, SB_SETPARTS, 2, 0));
    RECT ignored{};
    // Parts are numbered 0 to 6, so part 7 has no rectangle.
    EXPECT_FALSE(sendMessage(bar, SB_GETRECT, 7, reinterpret_cast<LPARAM>(&ignored)));
    EXPECT_EQ(sendMessage(bar, SB_GETPARTS, 0, 0), 7);
}

TEST_F(StatusBarTest, TextsComeBackExactlyWithTheirTrailingBlanks) {
    HWND parent = frame({0, 0, 600, 300});
    HWND bar = makeBar(parent);
    setParts(bar, {100, 200, -1});
    // Eight letters and 100 blanks, 108 characters in all, so any trimming of trailing blanks
    // would show up as a shorter length.
    const std::string text = "Standard" + std::string(100, ' ');
    EXPECT_TRUE(sendMessage(bar, SB_SETTEXT, 2, reinterpret_cast<LPARAM>(text.c_str())));
    EXPECT_TRUE(sendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("IP")));

    // The low word is the character count and the high word the drawing-type flags, 0 here because
    // part 2 was set without any.
    const LRESULT info = sendMessage(bar, SB_GETTEXTLENGTH, 2, 0);
    EXPECT_EQ(LOWORD(info), text.size());
    EXPECT_EQ(HIWORD(info), 0);
    // One byte more than the text, for the terminator, and filled with 'x' so a missing terminator
    // shows. Comparing c_str() with the string stops at the first NUL, so that NUL must sit at
    // index 108.
    std::string buffer(LOWORD(info) + 1, 'x');
    EXPECT_EQ(LOWORD(sendMessage(bar, SB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer.data()))),
              text.size());
    EXPECT_EQ(buffer.c_str(), text);
    EXPECT_EQ(statusBarText(bar, 2), text);
    // The SBT_POPOUT flag given with SB_SETTEXT comes back in the high word of the length.
    EXPECT_EQ(HIWORD(sendMessage(bar, SB_GETTEXTLENGTH, 1, 0)), SBT_POPOUT);
    EXPECT_EQ(statusBarText(bar, 1), "IP");
    // Part 0 was never given text.
    EXPECT_EQ(statusBarText(bar, 0), "");

    // The window text is the first part's.
    setWindowText(bar, "help");
    EXPECT_EQ(statusBarText(bar, 0), "help");
    EXPECT_EQ(windowText(bar), "help");

    // Only three parts exist, so part 3 is refused; the SBT_OWNERDRAW request with lParam 0 is
    // refused as well.
    EXPECT_FALSE(sendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("nowhere")));
    EXPECT_FALSE(sendMessage(bar, SB_SETTEXT, 0 | SBT_OWNERDRAW, 0));
    EXPECT_EQ(statusBarText(bar, 3), "");
}

TEST_F(StatusBarTest, PartsPaintTheirIconAndText) {
    HWND parent = frame({0, 0, 600, 300});
    HWND bar = makeBar(parent);
    setParts(bar, {100, -1});
    gdi::UniqueBitmap picture(gdi::createCompatibleBitmap(nullptr, 16, 16));
    gdi::UniqueBitmap mask(gdi::createCompatibleBitmap(nullptr, 16, 16));  // black: opaque
    {
        // The inner block limits the memory DC and the bitmap selection to the red fill, and they
        // end before createIconIndirect takes the bitmap.
        gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
        gdi::ScopedSelection selected(dc.get(), picture.get());
        gdi::UniqueBrush red(gdi::createSolidBrush(RGB(255, 0, 0)));
        gdi::fillRect(dc.get(), {0, 0, 16, 16}, red.get());
    }
    ICONINFO info;
    info.hbmColor = picture.get();
    info.hbmMask = mask.get();
    gdi::UniqueIcon icon(gdi::createIconIndirect(info));
    EXPECT_TRUE(sendMessage(bar, SB_SETICON, 1, reinterpret_cast<LPARAM>(icon.get())));
    // SB_GETICON hands back the same handle that was set.
    EXPECT_EQ(sendMessage(bar, SB_GETICON, 1, 0), reinterpret_cast<LRESULT>(icon.get()));
    sendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("WWWW"));
    // Painting happens in the event loop, so pixels are read only after it has run dry.
    runUntilIdle();

    const RECT second = partRect(bar, 1);
    const int middle = (second.top + second.bottom) / 2;
    // The offset goes 8 pixels into the 16-pixel icon past the 1 + 2 pixels the test expects
    // before it, so the pixel on the middle row must be the icon's red.
    EXPECT_EQ(headless::pixel(bar, second.left + 1 + 2 + 8, middle), RGB(255, 0, 0));
    // The part's left edge is drawn in the 3D shadow colour, the dark side of a sunken frame.
    EXPECT_EQ(headless::pixel(bar, second.left, middle), sysColor(COLOR_3DSHADOW));  // sunken
    int dark = 0;
    // Part 0 ends at 100, so x from 3 to 39 stays inside it; at least one black pixel on the
    // middle row means the text WWWW was drawn.
    for (int x = 3; x < 40; ++x) dark += headless::pixel(bar, x, middle) == RGB(0, 0, 0);
    EXPECT_GT(dark, 0);
}

TEST_F(StatusBarTest, TipsShowForPartsWhoseTextDoesNotFit) {
    HWND parent = frame({0, 0, 600, 300});
    HWND bar = makeBar(parent);
    setParts(bar, {150, 300, -1});
    // "Std" followed by 100 blanks cannot fit in the 150-pixel part 0, since the blanks are kept,
    // so this part qualifies for a tip.
    const std::string padded = "Std" + std::string(100, ' ');
    sendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(padded.c_str()));
    sendMessage(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("fits"));
    EXPECT_TRUE(sendMessage(bar, SB_SETTIPTEXT, 0, reinterpret_cast<LPARAM>("Access profile")));
    // Part 1's text fits, so its tip text is stored but never appears.
    EXPECT_TRUE(sendMessage(bar, SB_SETTIPTEXT, 1, reinterpret_cast<LPARAM>("never shown")));
    const std::u16string wide = u"Verbindung";
    // The wide form stores the tip as well, and statusBarTipText reads it back as narrow text.
    EXPECT_TRUE(sendMessage(bar, SB_SETTIPTEXTW, 2, reinterpret_cast<LPARAM>(wide.c_str())));
    EXPECT_EQ(statusBarTipText(bar, 0), "Access profile");
    EXPECT_EQ(statusBarTipText(bar, 2), "Verbindung");
    // Only parts 0 to 2 exist.
    EXPECT_FALSE(sendMessage(bar, SB_SETTIPTEXT, 5, reinterpret_cast<LPARAM>("x")));
    char small[4] = {};
    // The low word of wParam is the part and the high word the buffer size. A 4-byte buffer takes
    // three characters and the terminator, and the return value is the 3 characters copied.
    EXPECT_EQ(sendMessage(bar, SB_GETTIPTEXT, MAKEWPARAM(0, 4), reinterpret_cast<LPARAM>(small)),
              3);
    EXPECT_STREQ(small, "Acc");

    auto tipWindow = [&]() -> HWND {
        // Walks the frame's siblings from the top of the z-order and keeps the last visible
        // tooltip it finds, or null if none is visible.
        HWND found = nullptr;
        for (HWND hwnd = getWindow(parent, GW_HWNDFIRST); hwnd != nullptr;
             hwnd = getWindow(hwnd, GW_HWNDNEXT)) {
            if (className(hwnd) == "tooltips_class32" && isWindowVisible(hwnd)) found = hwnd;
        }
        return found;
    };

    // Resting on the padded part: the tip shows after the delay.
    const RECT first = partRect(bar, 0);
    headless::mouseMove(bar, {first.left + 20, first.top + 4});
    // 400 ms is too early for the tip; another 200 ms, 600 in all, is enough.
    runFor(400);
    EXPECT_EQ(tipWindow(), nullptr);
    runFor(200);
    HWND tip = tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(windowText(tip), "Access profile");
    // The tip paints its body in the info-background system colour.
    EXPECT_EQ(headless::pixel(tip, 1, 1), sysColor(COLOR_INFOBK));

    // Onto a part whose text fits: no tip.
    const RECT second = partRect(bar, 1);
    headless::mouseMove(bar, {second.left + 20, second.top + 4});
    // A full second resting on the fitting part still brings no tip.
    runFor(1000);
    EXPECT_EQ(tipWindow(), nullptr);

    // An empty tip text takes the tip away.
    sendMessage(bar, SB_SETTIPTEXT, 0, reinterpret_cast<LPARAM>(""));
    headless::mouseMove(bar, {first.left + 20, first.top + 4});
    runFor(1000);
    EXPECT_EQ(tipWindow(), nullptr);
}

TEST_F(StatusBarTest, TheParentIsAskedBeforeATipShowsAndMayLetItWrap) {
    HWND parent = frame({0, 0, 600, 300});
    HWND bar = makeBar(parent);
    setParts(bar, {150, -1});
    const std::string tipText = "Zugangsprofil DSL mit einem langen Namen, der umbricht";
    sendMessage(bar, SB_SETTIPTEXT, 0, reinterpret_cast<LPARAM>(tipText.c_str()));
    std::vector<NMHDR> asked;
    // Only WM_NOTIFY sent to the parent is recorded, each NMHDR copied into asked. On
    // TTN_GETDISPINFO the parent limits the tip to 120 pixels before it is shown.
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd != parent || message != WM_NOTIFY) return std::nullopt;
        const auto* request = reinterpret_cast<const NMHDR*>(lParam);
        asked.push_back(*request);
        if (request->code == TTN_GETDISPINFO)
            sendMessage(request->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 120);
        return 0;
    };
    const RECT first = partRect(bar, 0);
    headless::mouseMove(bar, {first.left + 20, first.top + 4});
    runFor(600);
    // Exactly one request arrives within 600 ms. It comes from the tooltip itself, and idFrom
    // names part 0.
    ASSERT_EQ(asked.size(), 1u);
    HWND tip = asked[0].hwndFrom;
    EXPECT_EQ(asked[0].idFrom, 0u);
    EXPECT_EQ(asked[0].code, TTN_GETDISPINFO);
    ASSERT_TRUE(isWindowVisible(tip));
    RECT rect{};
    getWindowRect(tip, &rect);
    // The width limit set while the request was answered already applies to the tip as shown.
    EXPECT_LE(rect.right - rect.left, 120);
    EXPECT_GT(rect.bottom - rect.top, 2 * 13);  // wrapped onto several lines
    // TTM_SETMAXTIPWIDTH returns the previous limit, 120, and the -1 it stores is read back
    // unchanged.
    EXPECT_EQ(sendMessage(tip, TTM_SETMAXTIPWIDTH, 0, -1), 120);
    EXPECT_EQ(sendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), -1);
}

}  // namespace
}  // namespace platform::user::testing
