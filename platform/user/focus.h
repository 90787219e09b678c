#pragma once
// Focus and activation. One window in the process is the foreground window; the thread that
// owns it has it as its active window. Each thread keeps its own keyboard focus.
//
// Activating a window sends, in this order: WM_NCACTIVATE (0) and WM_ACTIVATE (WA_INACTIVE,
// lParam = the window being activated) to the window losing activation; when the two windows
// belong to different threads, WM_ACTIVATEAPP (0, lParam = the other thread) to every
// top-level window of the losing thread and WM_KILLFOCUS to its focus window, then
// WM_ACTIVATEAPP (1, lParam = the other thread) to every top-level window of the gaining
// thread; last WM_NCACTIVATE (1) and WM_ACTIVATE (WA_ACTIVE or WA_CLICKACTIVE, lParam = the
// window losing activation) to the window gaining it, which also comes to the top of its band.
// The default handling of WM_ACTIVATE gives the window the focus. Messages for windows of
// another thread are queued there without waiting.

#include "platform/user/types.h"

namespace platform::user {

// A window of the calling thread (its top-level window is activated first), or 0 to remove
// the focus. Sends WM_KILLFOCUS and WM_SETFOCUS; returns the previous focus, or 0 when the
// window is not the thread's, or is disabled.
HWND setFocus(HWND hwnd);
HWND getFocus();

// Activates a top-level window of the calling thread; returns the previously active one.
HWND setActiveWindow(HWND hwnd);
// The calling thread's active window; 0 when the foreground belongs to another thread.
HWND getActiveWindow();
bool setForegroundWindow(HWND hwnd);
HWND getForegroundWindow();

}  // namespace platform::user
