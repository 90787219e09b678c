/*
 * Reads and replaces the shared screen and work-area rectangles under the store lock. setDesktop
 * also resizes the desktop window to the new screen.
 */
#include "platform/user/desktop.h"

#include "platform/user/window_store.h"

namespace platform::user {

using namespace detail;

HWND desktopWindow() {
    auto lock = lockStore();
    return store().desktop;
}

RECT desktopRect() {
    auto lock = lockStore();
    return store().desktopRect;
}

RECT workArea() {
    auto lock = lockStore();
    return store().workArea;
}

bool setDesktop(SIZE size, const RECT& area) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    const RECT screen{0, 0, size.cx, size.cy};
    // The work area must be non-empty and lie wholly on the screen, meaning its intersection with
    // the screen is itself. For example, on an 800 x 600 screen {0,0,800,570} passes and
    // {0,0,900,570} fails.
    if (gdi::isRectEmpty(area) || gdi::intersectRect(area, screen) != area) return false;
    auto lock = lockStore();
    store().desktopRect = screen;
    store().workArea = area;
    if (Window* desktop = lookup(store().desktop)) desktop->rect = screen;
    return true;
}

}  // namespace platform::user
