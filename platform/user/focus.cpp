/*
 * Keeps activation and keyboard focus in the shared store. activate records what changes in a
 * Switch while holding the lock, then delivers the messages with the lock released, in the order
 * the header lists. setFocus activates the window's root first when it is not the foreground, then
 * swaps the thread's focus and sends WM_KILLFOCUS and WM_SETFOCUS. activateNext and
 * releaseFromTree hand activation, focus and capture on when a window goes away.
 */
#include "platform/user/focus.h"

#include <algorithm>
#include <utility>

#include "platform/user/desktop.h"
#include "platform/user/internal.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace platform::user {

using namespace detail;

namespace detail {
namespace {

// Who loses and gains what in one change of activation. Filled with the lock held.
struct Switch {
    // The window that was the foreground, or null.
    HWND previous = nullptr;
    bool previousMinimized = false;
    DWORD previousThread = 0;
    DWORD nextThread = 0;
    bool nextMinimized = false;
    HWND lostFocus = nullptr;
    // Top-level windows of the thread losing activation; filled only when the thread changes.
    std::vector<HWND> losingApp;
    std::vector<HWND> gainingApp;
};

}  // namespace

void activate(HWND target, WORD how) {
    Switch change;
    {
        auto lock = lockStore();
        Store& state = store();
        if (target != nullptr) {
            Window* window = lookup(target);
            if (window == nullptr || target == state.desktop) return;
            // Activation always goes to the top-level root. The root is raised to the top of the z
            // order even when it is already the foreground.
            window = &rootOf(*window);
            target = window->handle;
            change.nextThread = window->threadId;
            change.nextMinimized = (window->style & WS_MINIMIZE) != 0;
            placeInZOrder(*window, HWND_TOP);
        }
        // Activating the current foreground again sends no messages.
        if (state.foreground == target) return;
        if (Window* previous = lookup(state.foreground)) {
            change.previous = previous->handle;
            change.previousThread = previous->threadId;
            change.previousMinimized = (previous->style & WS_MINIMIZE) != 0;
            state.threads[previous->threadId].active = nullptr;
        }
        state.foreground = target;
        if (target != nullptr) state.threads[change.nextThread].active = target;
        // Focus is taken away only when activation crosses threads. Within one thread the focus
        // stays, and the default WM_ACTIVATE handling moves it.
        if (change.previousThread != change.nextThread) {
            if (change.previousThread != 0) {
                change.losingApp = topLevelsOfThread(change.previousThread);
                change.lostFocus =
                    std::exchange(state.threads[change.previousThread].focus, nullptr);
            }
            if (change.nextThread != 0) change.gainingApp = topLevelsOfThread(change.nextThread);
        }
    }
    if (change.previous != nullptr) {
        deliver(change.previous, WM_NCACTIVATE, FALSE, 0);
        deliver(change.previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, change.previousMinimized),
                reinterpret_cast<LPARAM>(target));
    }
    for (HWND hwnd : change.losingApp) {
        deliver(hwnd, WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(change.nextThread));
    }
    if (change.lostFocus != nullptr) deliver(change.lostFocus, WM_KILLFOCUS, 0, 0);
    for (HWND hwnd : change.gainingApp) {
        deliver(hwnd, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(change.previousThread));
    }
    if (target != nullptr) {
        deliver(target, WM_NCACTIVATE, TRUE, 0);
        deliver(target, WM_ACTIVATE, MAKEWPARAM(how, change.nextMinimized),
                reinterpret_cast<LPARAM>(change.previous));
    }
}

void activateNext(HWND leaving) {
    HWND next = nullptr;
    {
        auto lock = lockStore();
        // A candidate is visible and enabled, and is neither the leaving window nor one it owns.
        auto candidate = [&](HWND hwnd) {
            Window* window = lookup(hwnd);
            return window != nullptr && hwnd != leaving && window->owner != leaving &&
                   (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
        };
        Window* window = lookup(leaving);
        // The leaving window's owner is preferred; otherwise the first candidate in topLevels
        // order is taken.
        if (window != nullptr && candidate(window->owner)) {
            next = window->owner;
        } else {
            auto& order = store().topLevels;
            auto it = std::find_if(order.begin(), order.end(), candidate);
            if (it != order.end()) next = *it;
        }
    }
    // With no candidate, next is null and activate only deactivates the current foreground.
    activate(next, WA_ACTIVE);
}

void releaseFromTree(HWND hwnd) {
    HWND focus = getFocus();
    // The focus moves to the parent, or is removed when the parent is the desktop. Capture held by
    // the window or its descendants is released.
    if (focus == hwnd || isChild(hwnd, focus)) {
        HWND parent = getAncestor(hwnd, GA_PARENT);
        setFocus(parent == desktopWindow() ? nullptr : parent);
    }
    HWND capture = getCapture();
    if (capture == hwnd || isChild(hwnd, capture)) releaseCapture();
}

}  // namespace detail

HWND setFocus(HWND hwnd) {
    const DWORD self = currentThreadId();
    if (hwnd != nullptr) {
        HWND root = nullptr;
        {
            auto lock = lockStore();
            Window* window = lookup(hwnd);
            // Unknown windows, windows of other threads and disabled windows are refused, and 0 is
            // returned.
            if (window == nullptr || window->threadId != self || (window->style & WS_DISABLED)) {
                return nullptr;
            }
            root = rootOf(*window).handle;
            if (store().foreground == root) root = nullptr;
        }
        if (root != nullptr) activate(root, WA_ACTIVE);
        // The activation messages may have destroyed the window, so it is checked again.
        if (!isWindow(hwnd)) return nullptr;
    }
    HWND previous = nullptr;
    {
        auto lock = lockStore();
        // The focus is swapped under the lock, and the messages go out after the lock is released.
        previous = std::exchange(store().threads[self].focus, hwnd);
    }
    if (previous == hwnd) return previous;
    if (previous != nullptr) sendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd != nullptr) sendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND getFocus() {
    auto lock = lockStore();
    // find is used instead of operator[] so that no entry is created for a thread that has none.
    auto it = store().threads.find(currentThreadId());
    return it == store().threads.end() ? nullptr : it->second.focus;
}

HWND setActiveWindow(HWND hwnd) {
    HWND previous = getActiveWindow();
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // Only an existing top-level window of the calling thread can be activated.
        if (window == nullptr || window->isChild() || window->threadId != currentThreadId()) {
            return nullptr;
        }
    }
    activate(hwnd, WA_ACTIVE);
    return previous;
}

HWND getActiveWindow() {
    auto lock = lockStore();
    auto it = store().threads.find(currentThreadId());
    return it == store().threads.end() ? nullptr : it->second.active;
}

bool setForegroundWindow(HWND hwnd) {
    if (!isWindow(hwnd)) return false;
    activate(hwnd, WA_ACTIVE);
    return true;
}

HWND getForegroundWindow() {
    auto lock = lockStore();
    return store().foreground;
}

}  // namespace platform::user
