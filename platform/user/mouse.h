#pragma once
// The mouse: capture, mouse-leave tracking, the cursor position and what lies under it.
//
// While a window has the capture, every mouse message goes to it, wherever the pointer is.
// Losing the capture sends WM_CAPTURECHANGED (lParam = the new capture or 0).
// trackMouseLeave asks for one WM_MOUSELEAVE, posted when the pointer next moves off the window
// (onto another window, a child included); right away when the pointer is not over it now. No
// leave is noticed while some window has the capture; releasing the capture looks again.

#include "platform/user/types.h"

namespace platform::user {

// A window of the calling thread; returns the previous capture.
HWND setCapture(HWND hwnd);
bool releaseCapture();
// The capture if a window of the calling thread has it.
HWND getCapture();

bool trackMouseLeave(HWND hwnd);
bool cancelMouseLeave(HWND hwnd);

POINT getCursorPos();
// The deepest shown, enabled window under a screen point; 0 over the bare desktop.
HWND windowFromPoint(POINT screen);

}  // namespace platform::user
