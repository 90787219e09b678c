#pragma once
// Inside the window system: what a top-level window's frame asks of its menu bar. The bar is
// the kMenuBar pixels right above the client area (and its client edge), across the frame's
// inner width.

#include "platform/user/types.h"
#include "platform/user/window_store.h"

namespace platform::user::detail {

// The bar in window coordinates; empty when the window shows no menu bar. Lock held.
RECT menuBarArea(const Window& window);
// Whether a screen point lies on the window's menu bar. Lock held.
bool onMenuBar(const Window& window, POINT screen);

// Lays out, fills and draws the window's menu bar into a DC on the whole window.
void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);

// Menu bar tracking on the window's thread: after a press on the bar at a screen point, or
// from the keyboard (F10 and Alt give 0: the first entry is selected; Alt + a character
// opens the entry whose mnemonic it is).
void trackMenuBar(HWND hwnd, POINT screen);
void trackMenuBarByKey(HWND hwnd, char mnemonic);

}  // namespace platform::user::detail
