#pragma once
// Place, size, z-order and visibility of windows, and conversions between client and screen
// coordinates. A child's position is in its parent's client coordinates, a top-level window's
// on the screen; client areas lie inside the frame of metrics.h.
//
// setWindowPos sends WM_WINDOWPOSCHANGING (the procedure may change the WINDOWPOS) and
// WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE when the client area
// moved or changed size. Without SWP_NOACTIVATE a top-level window is activated. Uncovered
// and resized areas are invalidated.

#include "platform/user/styles.h"
#include "platform/user/types.h"

namespace platform::user {

bool setWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint = true);
// SW_* commands; returns whether the window was visible before. SW_SHOW, SW_SHOWNORMAL,
// SW_RESTORE, SW_SHOWDEFAULT and SW_SHOWMAXIMIZED activate a top-level window; SW_HIDE of the
// active window activates another. Minimised and maximised states only mark the style
// (WS_MINIMIZE, WS_MAXIMIZE): the window keeps its place and size.
bool showWindow(HWND hwnd, int command);
bool isIconic(HWND hwnd);

// Screen coordinates.
bool getWindowRect(HWND hwnd, RECT* rect);
// (0, 0, width, height) of the client area.
bool getClientRect(HWND hwnd, RECT* rect);
bool clientToScreen(HWND hwnd, POINT* point);
bool screenToClient(HWND hwnd, POINT* point);
// From one window's client coordinates to another's; 0 stands for the screen.
bool mapWindowPoints(HWND from, HWND to, POINT* points, int count);

}  // namespace platform::user
