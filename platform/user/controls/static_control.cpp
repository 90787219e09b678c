// The built-in static control.
#include "platform/user/controls/static_control.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/control_states.h"
#include "platform/user/messaging.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user::detail {
namespace {

struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

// One StaticState per control window, kept in a table that is never deleted.
ControlStates<StaticState>& states() {
    static auto* instance = new ControlStates<StaticState>;
    return *instance;
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)); }

// The paint comes through the queue, after the parent's, which may draw over its children.
void repaint(HWND hwnd) { invalidateRect(hwnd, nullptr, true); }

// Example: SS_CENTER | SS_NOPREFIX gives DT_EXPANDTABS | DT_NOPREFIX | DT_CENTER | DT_WORDBREAK.
// SS_SIMPLE draws a single line, and SS_LEFTNOWORDWRAP adds nothing to the base flags.
UINT textFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT:
            return format | DT_RIGHT | DT_WORDBREAK;
        case SS_SIMPLE:
            return format | DT_SINGLELINE;
        case SS_LEFTNOWORDWRAP:
            return format;
        default:
            break;
    }
    // Reached for SS_LEFT and every other type. SS_CENTERIMAGE takes effect only here, turning the
    // wrapped text into one line centred vertically.
    format |= DT_WORDBREAK;
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void paintText(HWND hwnd, HDC dc, const RECT& client, DWORD style) {
    RECT rect = client;
    gdi::drawText(dc, windowText(hwnd), rect, textFormat(style));
}

// Where an image of that size goes: the top-left corner, or the middle with SS_CENTERIMAGE.
POINT imageOrigin(const RECT& client, SIZE size, DWORD style) {
    // Example: a 32 by 32 icon in a 100 by 50 client with SS_CENTERIMAGE goes to (34, 9). An image
    // larger than the client gets a negative origin and is cut on both sides.
    if (!(style & SS_CENTERIMAGE)) return {0, 0};
    return {(client.right - size.cx) / 2, (client.bottom - size.cy) / 2};
}

void paintImage(HDC dc, const RECT& client, const StaticState& state, DWORD style) {
    // Only the image that matches the control's type is drawn; an icon on an SS_BITMAP control, or
    // no image yet, leaves just the background.
    if ((style & SS_TYPEMASK) == SS_ICON && state.icon != nullptr) {
        const SIZE size = gdi::iconSize(state.icon);
        const POINT at = imageOrigin(client, size, style);
        gdi::drawIcon(dc, at.x, at.y, state.icon);
    } else if ((style & SS_TYPEMASK) == SS_BITMAP && state.bitmap != nullptr) {
        const SIZE size = gdi::bitmapSize(state.bitmap);
        const POINT at = imageOrigin(client, size, style);
        gdi::UniqueDC memory(gdi::createCompatibleDC(dc));
        gdi::ScopedSelection selected(memory.get(), state.bitmap);
        // A bitmap that cannot be selected into the memory DC is not drawn.
        if (selected.selected()) {
            gdi::bitBlt(dc, at.x, at.y, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
        }
    }
}

void paintRectangle(HDC dc, const RECT& client, DWORD type) {
    // Indexed by the offset from SS_BLACKRECT or SS_BLACKFRAME, so the black, gray and white kinds
    // must be consecutive values in that order.
    const int colors[] = {COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT};
    if (type >= SS_BLACKRECT && type <= SS_WHITERECT) {
        fillColor(dc, client, sysColor(colors[type - SS_BLACKRECT]));
    } else if (type >= SS_BLACKFRAME && type <= SS_WHITEFRAME) {
        // A frame uses the same colour for both of its edges.
        const COLORREF color = sysColor(colors[type - SS_BLACKFRAME]);
        frame3d(dc, client, color, color);
    } else if (type == SS_ETCHEDHORZ) {
        // A 2-pixel band along the top edge, or along the left edge below, given the shadow and
        // highlight colours.
        frame3d(dc, {client.left, client.top, client.right, client.top + 2},
                sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
    } else if (type == SS_ETCHEDVERT) {
        frame3d(dc, {client.left, client.top, client.left + 2, client.bottom},
                sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
    } else if (type == SS_ETCHEDFRAME) {
        frame3d(dc, client, sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
        // A second frame one pixel inside, with the colours swapped.
        frame3d(dc, gdi::inflateRect(client, -1, -1), sysColor(COLOR_3DHILIGHT),
                sysColor(COLOR_3DSHADOW));
    }
}

// The parent draws the whole control into dc; itemID and itemData are 0, and only the disabled
// state is reported. Without a parent nothing is drawn, because paint skips the background for
// owner-drawn controls.
void paintOwnerDrawn(HWND hwnd, HDC dc, const RECT& client, DWORD style) {
    HWND parent = getParent(hwnd);
    if (parent == nullptr) return;
    DRAWITEMSTRUCT draw{ODT_STATIC,
                        static_cast<UINT>(getDlgCtrlID(hwnd)),
                        0,
                        ODA_DRAWENTIRE,
                        (style & WS_DISABLED) ? ODS_DISABLED : 0u,
                        hwnd,
                        dc,
                        client,
                        0};
    sendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID),
                reinterpret_cast<LPARAM>(&draw));
}

void paint(HWND hwnd, const StaticState& state) {
    PAINTSTRUCT ps{};
    HDC dc = beginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    RECT client{};
    getClientRect(hwnd, &client);
    const DWORD style = styleOf(hwnd);
    const DWORD type = style & SS_TYPEMASK;
    gdi::ScopedSelection font(dc, controlFont(state.font));
    const int textColor = (style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    HBRUSH brush = controlBrush(hwnd, dc, WM_CTLCOLORSTATIC, textColor);
    // Set after controlBrush, so a disabled control's text is grey whatever colour controlBrush
    // set.
    if (style & WS_DISABLED) gdi::setTextColor(dc, sysColor(COLOR_GRAYTEXT));
    // Solid rectangles cover the client themselves and owner-drawn controls leave everything to
    // the parent, so only the other kinds are filled with the brush first.
    const bool drawsAll = (type >= SS_BLACKRECT && type <= SS_WHITERECT) || type == SS_OWNERDRAW;
    if (!drawsAll) gdi::fillRect(dc, client, brush);
    switch (type) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            paintText(hwnd, dc, client, style);
            break;
        case SS_ICON:
        case SS_BITMAP:
            paintImage(dc, client, state, style);
            break;
        case SS_OWNERDRAW:
            paintOwnerDrawn(hwnd, dc, client, style);
            break;
        default:
            // Every remaining type goes to paintRectangle, which draws nothing for a type it does
            // not know.
            paintRectangle(dc, client, type);
            break;
    }
    endPaint(hwnd, &ps);
}

// An image control takes its image's size unless it centres the image.
void fitTo(HWND hwnd, SIZE size) {
    // Skipped with SS_CENTERIMAGE, which keeps the control's size, and for an empty size. The
    // resize keeps the position, the z-order and the activation.
    if ((styleOf(hwnd) & SS_CENTERIMAGE) || size.cx <= 0 || size.cy <= 0) return;
    setWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the previous icon; the control stores only the handle. A null icon clears the image
// without resizing, and only SS_ICON controls are resized.
LRESULT setIcon(HWND hwnd, StaticState& state, HICON icon) {
    HICON previous = state.icon;
    state.icon = icon;
    if (icon != nullptr && (styleOf(hwnd) & SS_TYPEMASK) == SS_ICON)
        fitTo(hwnd, gdi::iconSize(icon));
    repaint(hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT setImage(HWND hwnd, StaticState& state, WPARAM type, LPARAM image) {
    if (type == IMAGE_ICON) return setIcon(hwnd, state, reinterpret_cast<HICON>(image));
    // Image types other than icon and bitmap change nothing and return 0.
    if (type != IMAGE_BITMAP) return 0;
    HBITMAP previous = state.bitmap;
    state.bitmap = reinterpret_cast<HBITMAP>(image);
    if (state.bitmap != nullptr && (styleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP) {
        fitTo(hwnd, gdi::bitmapSize(state.bitmap));
    }
    repaint(hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

void notifyParent(HWND hwnd, WORD code) {
    HWND parent = getParent(hwnd);
    // Only controls with SS_NOTIFY tell their parent. The WM_COMMAND carries the control id in the
    // low word, the notification in the high word and the control window in lParam.
    if (parent == nullptr || !(styleOf(hwnd) & SS_NOTIFY)) return;
    sendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(getDlgCtrlID(hwnd)), code),
                reinterpret_cast<LPARAM>(hwnd));
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, StaticState& state) {
    switch (message) {
        case WM_PAINT:
            paint(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint fills everything
        case WM_LBUTTONDOWN:
            notifyParent(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            notifyParent(hwnd, STN_DBLCLK);
            return 0;
        case WM_ENABLE:
            // The parent hears of the change before the repaint is queued.
            notifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
            repaint(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The text is stored first, so the queued paint reads the new text.
            const LRESULT result = defWindowProc(hwnd, message, wParam, lParam);
            repaint(hwnd);
            return result;
        }
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            // A nonzero lParam asks for a redraw; without one the new font shows at the next
            // paint.
            if (lParam != 0) repaint(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETICON:
            return setIcon(hwnd, state, reinterpret_cast<HICON>(wParam));
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(state.icon);
        case STM_SETIMAGE:
            return setImage(hwnd, state, wParam, lParam);
        case STM_GETIMAGE:
            if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(state.icon);
            if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(state.bitmap);
            return 0;
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Every message goes through states().dispatch together with handle, which receives the
// StaticState kept for hwnd.
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return states().dispatch(hwnd, message, wParam, lParam, handle);
}

}  // namespace platform::user::detail
