#pragma once
// Inside the window system: what its parts ask of each other.

#include <vector>

#include "platform/user/thread_queue.h"
#include "platform/user/types.h"
#include "platform/user/window_store.h"

namespace platform::user::detail {

// Calls the window's procedure on this thread; 0 when the window is gone.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to a window of this thread, or queues the message for its own thread without waiting.
void deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The first shown window of the thread, among `filter` (empty: all), that has an invalid area;
// parents come before their children. Null when none. Lock held.
HWND findWindowToPaint(DWORD threadId, const std::vector<HWND>& filter);
// Wakes the thread that owns the window (something to paint, a timer changed).
void wakeOwner(const Window& window);

// Removes the windows of a thread that has ended, without messages.
void dropThreadWindows(DWORD threadId);
// Drops timers and the focus, capture and activation that point at a dying window.
void forgetWindow(DWORD threadId, HWND hwnd);

// The cursor position on the screen, as the last input left it.
POINT cursorPosition();
// Input state handed to the queue's owner when it takes an input message.
KeyboardState currentKeyboard();

}  // namespace platform::user::detail

namespace platform::user::detail {

// Before a window goes: the focus leaves it for its parent, the capture is released.
void releaseFromTree(HWND hwnd);
// Makes `target` (a top-level window, or 0 for another application) the foreground window,
// with WM_NCACTIVATE, WM_ACTIVATE and, between threads, WM_ACTIVATEAPP. `how` is WA_ACTIVE or
// WA_CLICKACTIVE.
void activate(HWND target, WORD how);
// After the active window was hidden or went: its owner, else the first shown and enabled
// top-level window, becomes active.
void activateNext(HWND leaving);
// Puts a window in the z-order of its siblings; HWND_TOPMOST/NOTOPMOST/BOTTOM change the
// top-most band of top-level windows. Lock held.
void placeInZOrder(Window& window, HWND insertAfter);

}  // namespace platform::user::detail

namespace platform::user::detail {

// Adds an area of the client (client coordinates) to the update region, and to the children
// it covers unless the window clips its children. Lock held.
void invalidateArea(Window& window, const RECT& area, bool erase);
// The whole window and all its descendants, frames included. Lock held.
void invalidateTree(Window& window);

}  // namespace platform::user::detail

namespace platform::user::detail {

// The window that mouse input at a screen point goes to, capture aside. Lock held.
HWND windowAt(POINT screen);
// Posts WM_MOUSELEAVE to tracked windows that the pointer is no longer over.
void checkMouseLeave();

}  // namespace platform::user::detail
