/*
 * Shared painting helpers for the built-in controls. A control asks its parent for a background
 * brush through controlBrush, which also presets the DC's text colour, back colour and transparent
 * mode. It then draws bevels with raisedEdge or sunkenEdge, each two nested frame3d rings built
 * from one-pixel strips that fillColor paints. It finds its keyboard shortcut with mnemonicOf.
 * None of these functions keep state between calls.
 */
#include "platform/user/controls/control_drawing.h"

#include <cctype>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/messaging.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"

namespace platform::user::detail {

HBRUSH controlBrush(HWND control, HDC dc, UINT message, int textColor) {
    gdi::setTextColor(dc, sysColor(textColor));
    gdi::setBkColor(dc, sysColor(COLOR_3DFACE));
    gdi::setBkMode(dc, TRANSPARENT);
    HWND parent = getParent(control);
    if (parent != nullptr) {
        auto brush = reinterpret_cast<HBRUSH>(sendMessage(
            parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        if (brush != nullptr) return backgroundBrush(brush);
    }
    return sysColorBrush(COLOR_3DFACE);
}

HFONT controlFont(HFONT chosen) {
    return chosen != nullptr ? chosen : static_cast<HFONT>(gdi::getStockObject(DEFAULT_GUI_FONT));
}

void fillColor(HDC dc, const RECT& rect, COLORREF color) {
    gdi::UniqueBrush brush(gdi::createSolidBrush(color));
    gdi::fillRect(dc, rect, brush.get());
}

void frame3d(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    // An empty rectangle is skipped before any strip is filled.
    if (gdi::isRectEmpty(rect)) return;
    fillColor(dc, {rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    fillColor(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    fillColor(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    fillColor(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

void raisedEdge(HDC dc, const RECT& rect) {
    frame3d(dc, rect, sysColor(COLOR_3DHILIGHT), sysColor(COLOR_3DDKSHADOW));
    // The inner ring sits one pixel in on every side: for a 10x10 rect the outer ring covers
    // columns 0 and 9, the inner ring columns 1 and 8.
    frame3d(dc, gdi::inflateRect(rect, -1, -1), sysColor(COLOR_3DLIGHT), sysColor(COLOR_3DSHADOW));
}

void sunkenEdge(HDC dc, const RECT& rect) {
    frame3d(dc, rect, sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
    frame3d(dc, gdi::inflateRect(rect, -1, -1), sysColor(COLOR_3DDKSHADOW),
            sysColor(COLOR_3DLIGHT));
}

char mnemonicOf(std::string_view text) {
    // Stops one short of the end because a trailing "&" marks nothing. A "&&" pair is a literal
    // ampersand and is stepped over, so "Save && &Exit" gives 'e'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace platform::user::detail
