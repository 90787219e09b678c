#pragma once
// The desktop: the screen below every top-level window, 1024 x 768 pixels by default, and its
// work area, the screen less a 30-pixel task bar at the bottom.

#include "platform/user/types.h"

namespace platform::user {

HWND desktopWindow();
RECT desktopRect();
RECT workArea();
// For tests and displays: another screen size and work area (which must lie on the screen).
bool setDesktop(SIZE size, const RECT& workArea);

}  // namespace platform::user
