// The default handling of messages, for procedures to pass on what they do not handle.

#include <algorithm>
#include <cstring>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/menu_frame.h"
#include "platform/user/focus.h"
#include "platform/user/internal.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user {

using namespace detail;

namespace {

// A null text is stored as the empty string. An unknown handle is ignored.
void storeText(HWND hwnd, const char* text) {
    auto lock = lockStore();
    if (Window* window = lookup(hwnd)) window->text = text != nullptr ? text : "";
}

// Copies at most size - 1 characters, always ends them with a terminator, and returns the count
// without it. For example, "Hello" into a 4-byte buffer gives "Hel" and returns 3. A null buffer
// or a size of 0 returns 0 and writes nothing.
LRESULT copyText(HWND hwnd, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return 0;
    const size_t count = std::min<size_t>(window->text.size(), size - 1);
    std::memcpy(out, window->text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The length without a terminator; 0 for an unknown window.
LRESULT textLength(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window == nullptr ? 0 : static_cast<LRESULT>(window->text.size());
}

// The class brush is read under the store lock, and the lock is let go before drawing. The result
// is 1 only when the client area was actually filled, so the caller can tell whether the
// background was erased.
LRESULT eraseBackground(HWND hwnd, HDC dc) {
    HBRUSH brush = nullptr;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || !window->windowClass) return 0;
        brush = window->windowClass->windowClass.background;
    }
    brush = backgroundBrush(brush);
    if (brush == nullptr) return 0;
    RECT client{};
    getClientRect(hwnd, &client);
    gdi::fillRect(dc, client, brush);
    return 1;
}

// The temporary brush is freed when UniqueBrush goes out of scope at the end of the call.
void fill(HDC dc, const RECT& rect, COLORREF color) {
    gdi::UniqueBrush brush(gdi::createSolidBrush(color));
    gdi::fillRect(dc, rect, brush.get());
}

// The window's title on its caption bar, bold, left-aligned after a small gap.
void paintCaptionText(HDC dc, RECT caption, const std::string& title, bool active) {
    if (title.empty()) return;
    // The selection is declared after the font, so it is destroyed first and deselects the font
    // before the font is freed.
    gdi::UniqueFont font(gdi::createFont("Arial", 11, FW_BOLD));
    gdi::ScopedSelection selection(dc, font.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, sysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // Leaves a 4-pixel gap before the title.
    caption.left += 4;
    gdi::drawText(dc, title, caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The frame as a plain drawing: a dark outline, face-coloured frame, the caption bar in the
// active or inactive caption colour, the menu bar strip, and a sunken client edge.
void paintFrame(HWND hwnd) {
    // Every field is copied under the lock, so the drawing below runs without holding it.
    RECT insets{};
    SIZE size{};
    DWORD style = 0;
    DWORD exStyle = 0;
    bool menu = false;
    std::string title;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        title = window->text;
        insets = nonClientInsets(*window);
        size = {gdi::rectWidth(window->rect), gdi::rectHeight(window->rect)};
        style = window->style;
        exStyle = window->exStyle;
        // The menu bar is drawn only for top-level windows with a nonzero idOrMenu; for a child
        // that value is not a menu.
        menu = !window->isChild() && window->idOrMenu != 0;
    }
    // A window without a non-client area has no frame to draw.
    if (insets == RECT{}) return;
    HDC dc = getWindowDC(hwnd);
    if (dc == nullptr) return;
    const RECT whole{0, 0, size.cx, size.cy};
    const RECT client{insets.left, insets.top, size.cx - insets.right, size.cy - insets.bottom};
    // These four strips cover the frame around the client rectangle without painting over the
    // client area.
    fill(dc, {0, 0, size.cx, client.top}, sysColor(COLOR_3DFACE));
    fill(dc, {0, client.bottom, size.cx, size.cy}, sysColor(COLOR_3DFACE));
    fill(dc, {0, client.top, client.left, client.bottom}, sysColor(COLOR_3DFACE));
    fill(dc, {client.right, client.top, size.cx, client.bottom}, sysColor(COLOR_3DFACE));
    gdi::UniqueBrush outline(gdi::createSolidBrush(sysColor(COLOR_3DDKSHADOW)));
    gdi::frameRect(dc, whole, outline.get());
    // The frame width without the client-edge widths: 2 for WS_EX_CLIENTEDGE and 1 for
    // WS_EX_STATICEDGE. For example, a left inset of 6 with a client edge gives an edge of 4, so
    // the caption spans y 4 to 22 and the menu bar starts at 22.
    int edge = insets.left;
    if (exStyle & WS_EX_CLIENTEDGE) edge -= 2;
    if (exStyle & WS_EX_STATICEDGE) edge -= 1;
    int top = edge;
    // WS_CAPTION has two style bits, and both must be set.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // activate sets the foreground before it delivers WM_NCACTIVATE, so this test already sees
        // the new state when the frame is repainted for that message.
        const bool active = getForegroundWindow() == hwnd;
        RECT caption{edge, top, size.cx - edge, top + 18};
        fill(dc, caption, sysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        paintCaptionText(dc, caption, title, active);
        top += 18;
    }
    if (menu) paintMenuBar(hwnd, dc, {edge, top, size.cx - edge, top + metrics::kMenuBar});
    // Only when there is a gap between the frame edge and the client area, that is, with a client
    // or static edge, is the 1-pixel shadow drawn around the client area.
    if (client.left > edge) {
        gdi::UniqueBrush shadow(gdi::createSolidBrush(sysColor(COLOR_3DSHADOW)));
        gdi::frameRect(dc, gdi::inflateRect(client, 1, 1), shadow.get());
    }
    releaseDC(hwnd, dc);
}

// Sends WM_MOVE with the client area's origin (window rectangle corner plus client offset), and
// WM_SIZE with the client size. Each is skipped when the WINDOWPOS flags carry kNoClientMove or
// kNoClientSize.
void notifyPositionChange(HWND hwnd, const WINDOWPOS* pos) {
    constexpr UINT kNoClientSize = 0x0800;
    constexpr UINT kNoClientMove = 0x1000;
    if (pos == nullptr) return;
    RECT client{};
    POINT origin{};
    DWORD style = 0;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        client = clientInWindow(*window);
        origin = gdi::offsetPoint({window->rect.left, window->rect.top}, client.left, client.top);
        style = window->style;
    }
    if (!(pos->flags & kNoClientMove))
        sendMessage(hwnd, WM_MOVE, 0, pointToLParam(origin.x, origin.y));
    if (!(pos->flags & kNoClientSize)) {
        // The size kind follows the window's current minimize or maximize style.
        WPARAM kind = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        sendMessage(hwnd, WM_SIZE, kind,
                    pointToLParam(client.right - client.left, client.bottom - client.top));
    }
}

// Tests are made in order: outside the window gives HTNOWHERE, then client, then menu bar, then
// caption (above the client area and at or below the origin plus the left inset), and anything
// else gives HTBORDER.
LRESULT hitTest(HWND hwnd, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return HTNOWHERE;
    const POINT origin = screenOrigin(*window);
    const RECT onScreen =
        gdi::rectAt(origin, gdi::rectWidth(window->rect), gdi::rectHeight(window->rect));
    if (!gdi::ptInRect(onScreen, point)) return HTNOWHERE;
    const RECT client = gdi::offsetRect(clientInWindow(*window), origin.x, origin.y);
    if (gdi::ptInRect(client, point)) return HTCLIENT;
    if (onMenuBar(*window, point)) return HTMENU;
    const RECT insets = nonClientInsets(*window);
    if ((window->style & WS_CAPTION) == WS_CAPTION && point.y < client.top &&
        point.y >= gdi::addCoordinates(origin.y, insets.left)) {
        return HTCAPTION;
    }
    return HTBORDER;
}

// Alt or F10 pressed and released with no other key or button pressed meanwhile enters the
// menu bar.
void menuKeyUp(HWND hwnd, WPARAM key) {
    const bool menuKey = key == static_cast<WPARAM>(VK_MENU) || key == static_cast<WPARAM>(VK_F10);
    // press() records lastPressed only on a new press, so any key pressed after Alt or F10
    // replaces it and no menu is entered.
    if (menuKey && currentQueue().keys.lastPressed == key) {
        sendMessage(getAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
}

bool isTopLevel(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window != nullptr && !window->isChild();
}

}  // namespace

LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The creation name becomes the window text; returning TRUE lets the creation go on.
            storeText(hwnd, create != nullptr ? create->lpszName : nullptr);
            return TRUE;
        }
        case WM_SETTEXT:
            storeText(hwnd, reinterpret_cast<const char*>(lParam));
            // A caption shows the text on the frame.
            if ((getWindowLong(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
                // SWP_FRAMECHANGED has the frame repainted, so the caption shows the new title.
                setWindowPos(
                    hwnd, nullptr, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
            return TRUE;
        case WM_GETTEXT:
            return copyText(hwnd, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return textLength(hwnd);
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // BeginPaint and EndPaint validate the update region; without them WM_PAINT would keep
            // coming for this window.
            if (beginPaint(hwnd, &paint) != nullptr) endPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_NCPAINT:
            paintFrame(hwnd);
            return 0;
        case WM_NCACTIVATE:
            // The repaint switches the caption between the active and inactive colours.
            if (isWindowVisible(hwnd)) paintFrame(hwnd);
            return TRUE;
        case WM_NCHITTEST:
            return hitTest(hwnd, lParam);
        case WM_WINDOWPOSCHANGED:
            notifyPositionChange(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // Only on an activation that is not minimized, and only for top-level windows: the
            // focus moves to the window unless it already sits on the window or one of its
            // descendants.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && isTopLevel(hwnd)) {
                HWND focus = getFocus();
                if (focus != hwnd && !isChild(hwnd, focus)) setFocus(hwnd);
            }
            return 0;
        case WM_MOUSEACTIVATE: {
            HWND parent = getAncestor(hwnd, GA_PARENT);
            // A child asks its parent first, and a nonzero answer from the parent is returned as
            // is. Otherwise the result is MA_ACTIVATE.
            if (parent != nullptr && !isTopLevel(hwnd)) {
                LRESULT result = sendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (result != 0) return result;
            }
            return MA_ACTIVATE;
        }
        case WM_SETREDRAW: {
            auto lock = lockStore();
            if (Window* window = lookup(hwnd)) {
                // Sets or clears WS_VISIBLE directly in the style; no message is sent.
                window->style =
                    wParam ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
            }
            return 0;
        }
        case WM_CLOSE:
            destroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing. SC_CLOSE goes
            // through WM_CLOSE, so the window's own procedure can refuse the close.
            if ((wParam & 0xFFF0) == SC_CLOSE) sendMessage(hwnd, WM_CLOSE, 0, 0);
            if ((wParam & 0xFFF0) == SC_KEYMENU && isTopLevel(hwnd)) {
                // lParam carries the mnemonic character, or 0 when Alt or F10 alone entered the
                // menu.
                trackMenuBarByKey(hwnd, static_cast<char>(lParam));
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window.
            if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) {
                HWND root = getAncestor(hwnd, GA_ROOT);
                sendMessage(root, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSKEYUP:
            menuKeyUp(hwnd, wParam);
            return 0;
        case WM_SYSCHAR:
            // Alt + a character opens the menu bar entry whose mnemonic it is.
            if ((lParam & (1 << 29)) && wParam != 0) {
                sendMessage(getAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU,
                            static_cast<LPARAM>(wParam));
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            if (wParam == static_cast<WPARAM>(HTMENU) && isTopLevel(hwnd)) {
                // routeMouse in input.cpp queues this HTMENU press for a left click on the menu
                // bar.
                trackMenuBar(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace platform::user
