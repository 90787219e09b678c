/*
 * Checks window geometry and placement: frame insets around the client area, coordinate mapping
 * between child, parent and screen, saturation at the ends of 32 bits, the messages a position
 * change sends, z-order bands for top-most windows, activation on show and hide, and desktop and
 * work-area sizes. Windows come from WindowTest's topLevel, so they are destroyed after each test.
 * zOrder reports just those windows in their current stacking.
 */
#include "platform/user/window_pos.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/user/metrics.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/tests/window_fixture.h"

namespace platform::user::testing {
namespace {

class WindowPosTest : public WindowTest {
protected:
    // Our windows in z-order, top first.
    std::vector<HWND> zOrder() {
        // Starts from the first sibling of the first created window, so at least one window must
        // exist. Windows not in created_, such as other top-level windows and untracked children,
        // are skipped.
        std::vector<HWND> order;
        for (HWND hwnd = getWindow(created_.front(), GW_HWNDFIRST); hwnd != nullptr;
             hwnd = getWindow(hwnd, GW_HWNDNEXT)) {
            if (std::find(created_.begin(), created_.end(), hwnd) != created_.end()) {
                order.push_back(hwnd);
            }
        }
        return order;
    }
};

TEST_F(WindowPosTest, FrameMetricsGiveTheClientArea) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        RECT insets;
    };
    // Insets are the left, top, right and bottom frame widths. For WS_OVERLAPPEDWINDOW, {4, 22, 4,
    // 4} turns the 500 x 500 window into a 492 x 474 client area whose origin is at screen (-996,
    // -978).
    const Case cases[] = {
        {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_EX_APPWINDOW | WS_EX_WINDOWEDGE,
         {3, 21, 3, 3}},
        {WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
        {WS_OVERLAPPEDWINDOW, 0, {4, 22, 4, 4}},
        {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
        {WS_POPUP, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Placed off the desktop at (-1000, -1000) with size 500 x 500, so only the styles decide
        // the client size.
        HWND hwnd = topLevel(c.style, {-1000, -1000, -500, -500}, c.exStyle);
        ASSERT_NE(hwnd, nullptr);
        RECT client{};
        getClientRect(hwnd, &client);
        EXPECT_EQ(client, (RECT{0, 0, 500 - c.insets.left - c.insets.right,
                                500 - c.insets.top - c.insets.bottom}))
            << std::hex << c.style;
        POINT origin{0, 0};
        clientToScreen(hwnd, &origin);
        EXPECT_EQ(origin, (POINT{-1000 + c.insets.left, -1000 + c.insets.top}));
        // adjustWindowRect turns the client rectangle back into the full 500 x 500, the inverse of
        // the insets.
        RECT adjusted = client;
        adjustWindowRect(adjusted, c.style, false, c.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 500);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 500);
    }
    // For this top-level window the HMENU argument is a menu, so the client area also loses a
    // menu-bar height.
    HWND withMenu = createWindow(0, kRecordingClass, "", WS_CAPTION, 0, 0, 200, 200, nullptr,
                                 reinterpret_cast<HMENU>(0x55));
    created_.push_back(withMenu);
    RECT client{};
    getClientRect(withMenu, &client);
    EXPECT_EQ(client.bottom, 200 - 3 - metrics::kCaption - metrics::kMenuBar - 3);
}

TEST_F(WindowPosTest, ChildPositionsAreInTheParentsClientArea) {
    HWND parent = topLevel(WS_CAPTION, {100, 100, 400, 400});
    HWND inner = createWindow(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 50,
                              40, parent, childId(1));
    RECT rect{};
    getWindowRect(inner, &rect);
    // The parent's client area starts at (103, 121), so the child at (10, 20) lands at screen
    // (113, 141); its one-pixel WS_BORDER puts its own client origin at (114, 142).
    EXPECT_EQ(rect, (RECT{113, 141, 163, 181}));
    POINT point{0, 0};
    clientToScreen(inner, &point);
    EXPECT_EQ(point, (POINT{114, 142}));
    screenToClient(parent, &point);
    // Back in the parent's client coordinates: 114 - 103 = 11 and 142 - 121 = 21. Mapping (1, 1)
    // from the child adds one more on each axis.
    EXPECT_EQ(point, (POINT{11, 21}));
    POINT mapped{1, 1};
    mapWindowPoints(inner, parent, &mapped, 1);
    EXPECT_EQ(mapped, (POINT{12, 22}));
}

// Places, sizes and points at the ends of 32 bits stop there instead of wrapping round: the
// window system computes with whatever numbers a caller gives it.
TEST_F(WindowPosTest, GeometryAtTheEndsOf32BitsSaturates) {
    constexpr LONG kMax = INT32_MAX;
    constexpr LONG kMin = INT32_MIN;
    HWND parent = topLevel(WS_CAPTION | WS_VISIBLE, {100, 100, 400, 400});  // client at (103, 121)
    // The right edge kMax - 10 + 1000 would overflow, so it stops at kMax, leaving a width of 10.
    // The height kMax ends at kMin + 5 + kMax = 4 in the parent's client, which does not overflow.
    HWND far = createWindow(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, kMax - 10, kMin + 5,
                            1000, kMax, parent, childId(1));
    ASSERT_NE(far, nullptr);
    RECT rect{};
    getClientRect(far, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 10, kMax}));
    getWindowRect(far, &rect);
    // On the screen the left edge 103 + kMax - 10 stops at kMax, the top is kMin + 5 + 121 = kMin
    // + 126, and the bottom is 4 + 121 = 125.
    EXPECT_EQ(rect, (RECT{kMax, kMin + 126, kMax, 125}));

    POINT point{kMax, kMin};
    clientToScreen(far, &point);
    EXPECT_EQ(point, (POINT{kMax, kMin}));
    point = {kMin, kMax};
    screenToClient(parent, &point);
    // The x value kMin - 103 stays at kMin; y is simply kMax - 121.
    EXPECT_EQ(point, (POINT{kMin, kMax - 121}));
    point = {kMin, 0};
    mapWindowPoints(parent, far, &point, 1);
    EXPECT_EQ(point, (POINT{kMin, kMax - 4}));  // from (103, 121) to (kMax, kMin + 126)

    setWindowPos(far, nullptr, kMin, kMin, kMax, kMax, SWP_NOZORDER);
    getWindowRect(far, &rect);
    // kMin + kMax is -1, so the new rectangle is {kMin + 103, kMin + 121, -1 + 103, -1 + 121} and
    // needs no saturation.
    EXPECT_EQ(rect, (RECT{kMin + 103, kMin + 121, 102, 120}));
    invalidateRect(parent, nullptr, true);
    runUntilIdle();  // paints the parent and the far child

    // Presses at opposite ends are neither a double click nor a wrapped distance.
    for (POINT at : {POINT{kMin, kMin}, POINT{kMax, kMax}, POINT{kMax, kMin}}) {
        injectMouseMove(at);
        injectMouseButton(MouseButton::Left, true, at);
        injectMouseButton(MouseButton::Left, false, at);
    }
    runUntilIdle();
    // The cursor ends at the last injected point, untouched by the saturated arithmetic.
    EXPECT_EQ(getCursorPos(), (POINT{kMax, kMin}));
}

TEST_F(WindowPosTest, PositionChangesAndTheirMessages) {
    HWND hwnd = topLevel(WS_POPUP, {10, 10, 110, 60});
    messageLog().clear();
    // The size stays 100 x 50, so the move sends no WM_SIZE. Only the two position notifications
    // and WM_MOVE arrive, and WM_MOVE's lParam is the new client origin (20, 30) of this frameless
    // pop-up.
    EXPECT_TRUE(moveWindow(hwnd, 20, 30, 100, 50));
    auto moved = messageLog().only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].message, WM_WINDOWPOSCHANGING);
    EXPECT_EQ(moved[1].message, WM_WINDOWPOSCHANGED);
    EXPECT_EQ(moved[2].message, WM_MOVE);
    EXPECT_EQ(moved[2].lParam, pointToLParam(20, 30));

    // The procedure may change the position on its way.
    testHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->cx = 77;
        return std::nullopt;
    };
    messageLog().clear();
    // SWP_NOMOVE keeps (20, 30), and the handler's cx of 77 replaces the requested 60. The window
    // then spans 20..97, and only WM_SIZE, carrying 77 x 60, is sent.
    setWindowPos(hwnd, nullptr, 0, 0, 60, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rect{};
    getWindowRect(hwnd, &rect);
    EXPECT_EQ(rect, (RECT{20, 30, 97, 90}));
    auto sized = messageLog().only({WM_MOVE, WM_SIZE});
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].message, WM_SIZE);
    EXPECT_EQ(sized[0].lParam, pointToLParam(77, 60));
}

TEST_F(WindowPosTest, TopMostTogglingOrder) {
    HWND first = topLevel(WS_POPUP | WS_VISIBLE);
    HWND second = topLevel(WS_POPUP | WS_VISIBLE);
    HWND third = topLevel(WS_POPUP | WS_VISIBLE);
    // Each new top-level window goes to the top, so the order is the reverse of creation.
    EXPECT_EQ(zOrder(), (std::vector<HWND>{third, second, first}));
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // keep stops these calls from moving, sizing or activating, so only the z-order changes.
    setWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, keep);
    EXPECT_TRUE(getWindowLong(first, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(zOrder(), (std::vector<HWND>{first, third, second}));
    HWND fourth = topLevel(WS_POPUP | WS_VISIBLE);  // stays below the top-most one
    EXPECT_EQ(zOrder(), (std::vector<HWND>{first, fourth, third, second}));
    // Leaving the top-most band keeps the window at the top of the normal windows.
    setWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    EXPECT_FALSE(getWindowLong(first, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(zOrder(), (std::vector<HWND>{first, fourth, third, second}));
    setWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, keep);
    EXPECT_EQ(zOrder(), (std::vector<HWND>{fourth, third, second, first}));
    // Naming a window as the insert-after argument places first directly below fourth.
    setWindowPos(first, fourth, 0, 0, 0, 0, keep);
    EXPECT_EQ(zOrder(), (std::vector<HWND>{fourth, first, third, second}));
    // Activation without SWP_NOACTIVATE brings the window to the top of its band.
    setWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    setWindowPos(second, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // SWP_SHOWWINDOW without SWP_NOACTIVATE activates second, so it stays at the top after leaving
    // the top-most band and becomes the foreground window.
    EXPECT_EQ(zOrder(), (std::vector<HWND>{second, fourth, first, third}));
    EXPECT_EQ(getForegroundWindow(), second);
}

TEST_F(WindowPosTest, ShowActivatesUnlessToldNotToAndHidingPassesActivationOn) {
    HWND first = topLevel(WS_POPUP);
    HWND second = topLevel(WS_POPUP);
    // showWindow returns whether the window was visible before, so a first show gives false.
    EXPECT_FALSE(showWindow(first, SW_SHOW));
    EXPECT_EQ(getActiveWindow(), first);
    EXPECT_FALSE(showWindow(second, SW_SHOWNA));
    EXPECT_EQ(getActiveWindow(), first);
    EXPECT_TRUE(isWindowVisible(second));
    messageLog().clear();
    // Hiding the active window passes activation to the other visible one; WM_SHOWWINDOW with
    // wParam 0 marks the hide.
    EXPECT_TRUE(showWindow(first, SW_HIDE));
    EXPECT_FALSE(isWindowVisible(first));
    EXPECT_EQ(getActiveWindow(), second);
    auto shown = messageLog().only({WM_SHOWWINDOW});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].wParam, 0u);
    EXPECT_EQ(messageLog().count(second, WM_ACTIVATE), 1u);
    // Already hidden, so the return is false.
    EXPECT_FALSE(showWindow(first, SW_HIDE));
}

TEST_F(WindowPosTest, DesktopAndWorkArea) {
    // By default the desktop is 1024 x 768, with a work area 738 pixels high.
    EXPECT_EQ(desktopRect(), (RECT{0, 0, 1024, 768}));
    EXPECT_EQ(workArea(), (RECT{0, 0, 1024, 738}));
    RECT rect{};
    getWindowRect(desktopWindow(), &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 1024, 768}));
    EXPECT_TRUE(setDesktop({800, 600}, {0, 0, 800, 560}));
    EXPECT_EQ(workArea(), (RECT{0, 0, 800, 560}));
    getClientRect(desktopWindow(), &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 800, 600}));
    // A work area wider than the desktop is refused, and so is a desktop of zero width.
    EXPECT_FALSE(setDesktop({800, 600}, {0, 0, 900, 560}));
    EXPECT_FALSE(setDesktop({0, 600}, {0, 0, 0, 0}));
    // WindowTest's TearDown does not reset the desktop, so the test restores the default that its
    // first lines checked.
    EXPECT_TRUE(setDesktop({1024, 768}, {0, 0, 1024, 738}));
}

}  // namespace
}  // namespace platform::user::testing
