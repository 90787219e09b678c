#pragma once
// Inside the built-in controls: what their painting shares.

#include <string_view>

#include "platform/user/types.h"

namespace platform::user::detail {

// Asks the control's parent for its background brush (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC ...),
// with the DC's text colour preset to `textColor` (a COLOR_* index) and the background mode
// transparent. A parent that gives none gets the system's button face.
HBRUSH controlBrush(HWND control, HDC dc, UINT message, int textColor);
// The font a control draws with: the one given with WM_SETFONT, else the default GUI font.
HFONT controlFont(HFONT chosen);

void fillColor(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void frame3d(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// The classic two-pixel edges of buttons and wells.
void raisedEdge(HDC dc, const RECT& rect);
void sunkenEdge(HDC dc, const RECT& rect);
// The character after the first single "&" (lower case), 0 when the text has none.
char mnemonicOf(std::string_view text);

}  // namespace platform::user::detail
