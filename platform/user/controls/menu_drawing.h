#pragma once
// Inside the menus: measuring, placing and drawing items, in pop-ups and in the menu bar.
//
// Pop-up items stack from the top inside a 3-pixel border, all as wide as the widest: a
// string is its text line + 4 pixels high (16 at least), with 16 pixels before the text for
// the check mark and 16 after it for the sub-menu arrow, the shortcut text (after "\t") right-
// aligned; a separator is 8 pixels high. Menu bar items run from the left in one line as high
// as the bar, each its text + 12 pixels wide. Owner-drawn items take the size that the owner
// gives in WM_MEASUREITEM (offered: width 0, the default height).

#include "platform/user/types.h"

namespace platform::user::detail {

constexpr int kPopupBorder = 3;
constexpr int kCheckSpace = 16;
constexpr int kArrowSpace = 16;
constexpr int kBarItemPadding = 6;
constexpr int kSeparatorHeight = 8;

// Lays out a pop-up (the owner measures owner-drawn items) and stores the item rectangles in
// its client coordinates; returns the size of its window.
SIZE layoutPopup(HMENU menu, HWND owner);
// Lays out a menu bar within `bar` (window coordinates of `owner`, which owns the bar).
void layoutBar(HMENU menu, HWND owner, const RECT& bar);

// Fills with the menu's background brush, or the system's menu colour when it has none.
void fillMenuBackground(HMENU menu, HDC dc, const RECT& area);
// Draws one laid-out item: WM_DRAWITEM to the owner for owner-drawn items (`action` is
// ODA_DRAWENTIRE or ODA_SELECT), the system's look for the rest.
void drawMenuItem(HMENU menu, int position, HWND owner, HDC dc, bool inBar, UINT action);
// A whole laid-out pop-up of that size: background, border and items.
void paintPopup(HMENU menu, HWND owner, HDC dc, SIZE size);

}  // namespace platform::user::detail
