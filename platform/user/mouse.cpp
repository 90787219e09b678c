/*
 * Finds the window under a screen point and keeps the capture and the mouse-leave list, all in the
 * shared store under its lock. windowAt tries the top-level windows, then descend goes into
 * children while the point lies in a client area. checkMouseLeave compares the tracked windows
 * with that result. Capture and tracking calls act only on windows of the calling thread, and
 * their messages go out after the store lock is released.
 */
#include "platform/user/mouse.h"

#include <algorithm>
#include <utility>

#include "platform/user/internal.h"
#include "platform/user/messaging.h"
#include "platform/user/styles.h"

namespace platform::user {

using namespace detail;

namespace {

bool contains(const RECT& rect, POINT point) { return gdi::ptInRect(rect, point); }

// A point on the frame, outside the client area, gives the window itself. Children are tried in
// list order and the first one whose rectangle holds the point wins; a child's rectangle is in
// parent client coordinates and is shifted here by the client's screen origin.
HWND descend(Window& window, POINT screen) {
    const POINT origin = clientScreenOrigin(window);
    const RECT client = clientInWindow(window);
    const RECT clientOnScreen =
        gdi::rectAt(origin, gdi::rectWidth(client), gdi::rectHeight(client));
    if (!contains(clientOnScreen, screen)) return window.handle;
    for (HWND hwnd : window.children) {
        Window* child = lookup(hwnd);
        // Disabled children let the input through to their parent.
        if (child == nullptr || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) {
            continue;
        }
        if (contains(gdi::offsetRect(child->rect, origin.x, origin.y), screen)) {
            return descend(*child, screen);
        }
    }
    return window.handle;
}

bool ownedByCaller(HWND hwnd) {
    Window* window = lookup(hwnd);
    return window != nullptr && window->threadId == currentThreadId();
}

}  // namespace

namespace detail {

// Lock held. Top-level windows are tried in store order and hidden ones are skipped.
HWND windowAt(POINT screen) {
    for (HWND hwnd : store().topLevels) {
        Window* window = lookup(hwnd);
        if (window == nullptr || !(window->style & WS_VISIBLE)) continue;
        if (contains(window->rect, screen)) return descend(*window, screen);
    }
    return nullptr;
}

void checkMouseLeave() {
    std::vector<HWND> left;
    {
        auto lock = lockStore();
        Store& state = store();
        // While any window holds the capture nothing is checked; releaseCapture calls this again.
        if (state.capture != nullptr) return;
        HWND under = windowAt(state.cursor);
        // Each tracked window not under the cursor gets one leave and drops out of the list; the
        // window still under it stays tracked.
        for (HWND hwnd : state.leaveTracking) {
            if (hwnd != under) left.push_back(hwnd);
        }
        std::erase_if(state.leaveTracking, [&](HWND hwnd) { return hwnd != under; });
    }
    for (HWND hwnd : left) postMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace detail

HWND setCapture(HWND hwnd) {
    HWND previous = nullptr;
    bool previousMine = false;
    {
        auto lock = lockStore();
        if (!ownedByCaller(hwnd)) return nullptr;
        previous = std::exchange(store().capture, hwnd);
        // The previous capture is returned only when it belongs to the calling thread.
        previousMine = ownedByCaller(previous);
    }
    if (previous != nullptr && previous != hwnd) {
        deliver(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previousMine ? previous : nullptr;
}

bool releaseCapture() {
    HWND previous = nullptr;
    {
        auto lock = lockStore();
        previous = store().capture;
        // Fails only when another thread's window holds the capture; with no capture it still
        // succeeds and rechecks leaves.
        if (previous != nullptr && !ownedByCaller(previous)) return false;
        store().capture = nullptr;
    }
    if (previous != nullptr) deliver(previous, WM_CAPTURECHANGED, 0, 0);
    checkMouseLeave();
    return true;
}

HWND getCapture() {
    auto lock = lockStore();
    return ownedByCaller(store().capture) ? store().capture : nullptr;
}

bool trackMouseLeave(HWND hwnd) {
    bool over = false;
    {
        auto lock = lockStore();
        if (!ownedByCaller(hwnd)) return false;
        // Not under the cursor: nothing is tracked and the leave is posted at once. Under it:
        // added only once, so repeated calls give one leave.
        over = windowAt(store().cursor) == hwnd;
        auto& tracking = store().leaveTracking;
        if (over && std::find(tracking.begin(), tracking.end(), hwnd) == tracking.end()) {
            tracking.push_back(hwnd);
        }
    }
    if (!over) postMessage(hwnd, WM_MOUSELEAVE, 0, 0);
    return true;
}

bool cancelMouseLeave(HWND hwnd) {
    auto lock = lockStore();
    return std::erase(store().leaveTracking, hwnd) != 0;
}

POINT getCursorPos() {
    auto lock = lockStore();
    return store().cursor;
}

HWND windowFromPoint(POINT screen) {
    auto lock = lockStore();
    return windowAt(screen);
}

namespace detail {

POINT cursorPosition() { return getCursorPos(); }

}  // namespace detail
}  // namespace platform::user
