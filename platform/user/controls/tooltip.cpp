/*
 * Draws a top-most tip window that never takes activation and places it for the built-in controls.
 * The wrap width lives in the window's extra bytes: TTM_SETMAXTIPWIDTH writes it, and tipSize and
 * paint both read it through textFormat, so the measured size and the drawn text wrap the same
 * way. showTip sets the text, sizes the window from tipSize, keeps it on the desktop and shows it.
 * hideTip only hides it. The tip's margins are added in tipSize and taken off again in paint.
 */
#include "platform/user/controls/tooltip.h"

#include <algorithm>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/desktop.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user::detail {
namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
constexpr UINT kTextFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT | DT_TOP;

// Window bytes: the width at which the text wraps, stored + 1 so that new windows read "none".
constexpr int kMaxWidthOffset = 0;

// Measuring and painting both select this font, so the size computed in tipSize fits the text that
// paint draws.
HFONT tipFont() { return static_cast<HFONT>(gdi::getStockObject(DEFAULT_GUI_FONT)); }

// The text's width at which it wraps; -1 for none.
LRESULT maxWidth(HWND tip) { return getWindowLong(tip, kMaxWidthOffset) - 1; }

// Wrapped at the tip's width when it has one.
UINT textFormat(HWND tip) { return kTextFormat | (maxWidth(tip) > 0 ? DT_WORDBREAK : 0); }

// Measures with DT_CALCRECT on a screen DC. When a wrap width is set, the text area is that width
// less both side margins, but never below 1. For example, a wrap of 100 gives a right edge of 92;
// text that measures 92 x 30 yields a 100 x 34 window. Empty text is measured as a single space,
// so the tip still gets one line's height.
SIZE tipSize(HWND tip, std::string_view text) {
    HDC dc = getDC(nullptr);
    const LRESULT wrap = maxWidth(tip);
    // With no wrap width the right edge starts at 0, and DT_CALCRECT widens it to the longest
    // line.
    RECT rect{0, 0, wrap > 0 ? static_cast<LONG>(std::max<LRESULT>(wrap - 2 * kMarginX, 1)) : 0,
              0};
    {
        // The inner block ends the font selection before releaseDC, so the DC goes back with its
        // original font.
        gdi::ScopedSelection font(dc, tipFont());
        gdi::drawText(dc, text.empty() ? std::string_view(" ") : text, rect,
                      textFormat(tip) | DT_CALCRECT);
    }
    releaseDC(nullptr, dc);
    return {gdi::rectWidth(rect) + 2 * kMarginX, gdi::rectHeight(rect) + 2 * kMarginY};
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = beginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    RECT client{};
    getClientRect(hwnd, &client);
    fillColor(dc, client, sysColor(COLOR_INFOBK));
    frame3d(dc, client, sysColor(COLOR_INFOTEXT), sysColor(COLOR_INFOTEXT));
    gdi::ScopedSelection font(dc, tipFont());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, sysColor(COLOR_INFOTEXT));
    // These margins mirror the ones tipSize adds, so the text lands inside the frame drawn just
    // above.
    RECT text{kMarginX, kMarginY, client.right - kMarginX, client.bottom - kMarginY};
    gdi::drawText(dc, windowText(hwnd), text, textFormat(hwnd));
    endPaint(hwnd, &ps);
}

}  // namespace

LRESULT tooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(hwnd);
            return 0;
        // Returning 1 skips the default erase, because paint fills the whole client area itself.
        case WM_ERASEBKGND:
            return 1;
        // A click on the tip leaves the activation where it was.
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case TTM_SETMAXTIPWIDTH: {
            const LRESULT previous = maxWidth(hwnd);
            // Any negative value means no wrapping (-1), and larger values are capped at 0x7FFF.
            // For example, -5 is stored as 0, 300 as 301, and 100000 as 0x8000. The return value
            // is the previous width.
            const LRESULT width = lParam < 0 ? -1 : std::min<LPARAM>(lParam, 0x7FFF);
            setWindowLong(hwnd, kMaxWidthOffset, width + 1);
            return previous;
        }
        case TTM_GETMAXTIPWIDTH:
            return maxWidth(hwnd);
        case WM_SETTEXT: {
            // The default handling stores the text; the invalidation then makes the next paint
            // show it.
            const LRESULT result = defWindowProc(hwnd, message, wParam, lParam);
            invalidateRect(hwnd, nullptr, false);
            return result;
        }
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

// One LONG_PTR at offset 0, enough for the stored wrap width.
int tooltipWindowBytes() { return static_cast<int>(sizeof(LONG_PTR)); }

// The window is created with no WS_VISIBLE and zero size, and is owned by the control's top-level
// window; showTip gives it a size later.
HWND createTipWindow(HWND control) {
    return createWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kTooltipClassName, "",
                        WS_POPUP, 0, 0, 0, 0, getAncestor(control, GA_ROOT), nullptr);
}

void showTip(HWND tip, std::string_view text, POINT screen, int avoidY) {
    if (!isWindow(tip)) return;
    setWindowText(tip, text);
    const SIZE size = tipSize(tip, text);
    const RECT desk = desktopRect();
    POINT at = screen;
    // If the tip would run past the bottom of the desktop, it goes above avoidY with a 2-pixel
    // gap. For example, with a bottom of 768, y = 750 and a height of 20, 770 exceeds 768, so y
    // becomes avoidY - 22.
    if (at.y + size.cy > desk.bottom) at.y = avoidY - size.cy - 2;
    // The std::max keeps the lower bound at or below the upper bound, which std::clamp needs. A
    // tip wider than the screen is therefore pinned to the left edge.
    at.x = std::clamp<LONG>(at.x, desk.left, std::max(desk.left, desk.right - size.cx));
    // Applied after the flip above, so a tip moved up past the top is brought back onto the
    // screen.
    at.y = std::max(at.y, desk.top);
    setWindowPos(tip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints at once, instead of waiting for the owning thread to reach WM_PAINT.
    updateWindow(tip);
}

void hideTip(HWND tip) {
    // A tip that is already hidden, or a handle that is no longer a window, needs no position
    // change.
    if (!isWindow(tip) || !isWindowVisible(tip)) return;
    setWindowPos(tip, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform::user::detail
