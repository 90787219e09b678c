#pragma once
// Inside the built-in controls: what the modal loops of menus and message boxes share.
//
// A modal loop takes the thread's messages itself until its window is done. When it finds
// none waiting it sends WM_ENTERIDLE (reason, its window) to the owner, which may queue input
// there (tests do), and then waits through the display (Display::waitInModalLoop), which keeps
// the screen alive. The headless display has nobody to give input, so there the loop ends at
// once as dismissed: a scripted run never waits for a person.

#include "platform/user/types.h"

namespace platform::user::detail {

// False when the loop should end because no message can come.
bool waitInModalLoop(HWND owner, WPARAM reason, HWND modalWindow);

}  // namespace platform::user::detail
