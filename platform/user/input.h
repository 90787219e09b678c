#pragma once
// Device input, as a display hands it in: the window system routes it as the hardware's
// would be and queues the messages for the thread of the window that gets them.
//
// Mouse: to the window with the capture, else to the deepest shown and enabled window under
// the pointer. Points on a frame only activate, but a left press on a menu bar comes as
// WM_NCLBUTTONDOWN (HTMENU, the screen point). A press outside the foreground window first
// activates the clicked top-level window (WA_CLICKACTIVE). Two presses of a button on the same
// window of a CS_DBLCLKS class within the double-click time and distance make the second a
// double click. Moves also end mouse-leave tracking (mouse.h).
// Keyboard: to the focus window of the foreground thread, else to the foreground window as
// system keys; with Alt held (and not Ctrl), or F10, as system keys. Messages carry the key
// state of the moment, which keyState() then reports while they are handled.

#include "platform/user/types.h"

namespace platform::user {

enum class MouseButton { Left, Right, Middle };

void injectMouseMove(POINT screen);
void injectMouseButton(MouseButton button, bool down, POINT screen);
void injectKey(int vk, bool down);
// Another application takes the foreground: the foreground window is deactivated.
void deactivateApplication();

}  // namespace platform::user
