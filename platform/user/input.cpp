/*
 * Turns injected mouse and keyboard events into input messages, using the shared key state,
 * capture, foreground and focus in the store. Mouse events go to the capture or to the window
 * under the point. A button press can first activate that window's root, and can become a double
 * click. Keys go to the focus of the foreground window's thread. Each message is queued on the
 * target window's thread together with a snapshot of the key state, and that thread's wake handler
 * is called.
 */
#include "platform/user/input.h"

#include <cstdlib>

#include "platform/system/clock.h"
#include "platform/user/controls/menu_frame.h"
#include "platform/user/focus.h"
#include "platform/user/internal.h"
#include "platform/user/keys.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/styles.h"

namespace platform::user {

using namespace detail;

namespace {

// Bit 0x80 means the key is held; bit 0x01 is its toggle state.
bool held(const KeyboardState& keys, int vk) { return (keys.keys[vk] & 0x80) != 0; }

void press(KeyboardState& keys, int vk, bool down) {
    if (down) {
        if (!held(keys, vk)) {
            // The toggle flips only on a transition from up to down, so a repeated down does not
            // flip it. For example, 0x00 becomes 0x81 on the first press, 0x01 on release, and
            // 0x80 on the next press.
            keys.keys[vk] ^= 0x01;  // toggles on each new press
            keys.lastPressed = static_cast<uint8_t>(vk);
        }
        keys.keys[vk] |= 0x80;
    } else {
        keys.keys[vk] &= static_cast<uint8_t>(~0x80);
    }
}

WPARAM mouseFlags(const KeyboardState& keys) {
    WPARAM flags = 0;
    if (held(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (held(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (held(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (held(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (held(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// Queues an input message for the thread of its window.
void queueInput(const MSG& msg, const KeyboardState& keys, DWORD threadId) {
    // The message is stored with the key state as it is now. A queue that is gone or no longer
    // alive drops the message. The wake handler runs after the queue mutex is released.
    auto queue = queueOf(threadId);
    if (!queue) return;
    {
        std::lock_guard guard(queue->mutex);
        if (!queue->alive) return;
        queue->input.push_back({msg, keys});
        queue->signal();
    }
    callWakeHandler(*queue);
}

// Routes a mouse message to the capture or the window under the point. The lock is held.
void routeMouse(UINT message, POINT screen) {
    Store& state = store();
    // The capture receives every mouse message, with no client-area or disabled check.
    HWND target = state.capture != nullptr ? state.capture : windowAt(screen);
    Window* window = lookup(target);
    if (window == nullptr) return;
    if (state.capture == nullptr) {
        if (rootOf(*window).style & WS_DISABLED) return;  // a modal loop holds it
        const POINT origin = clientScreenOrigin(*window);
        const RECT client = clientInWindow(*window);
        const RECT onScreen = gdi::rectAt(origin, gdi::rectWidth(client), gdi::rectHeight(client));
        // A point outside the client area gives nothing, except a left press on the menu bar,
        // which becomes WM_NCLBUTTONDOWN with HTMENU.
        if (!gdi::ptInRect(onScreen, screen)) {
            // On the frame: only a press on the menu bar means something there.
            const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            if (press && onMenuBar(*window, screen)) {
                MSG msg;
                msg.hwnd = target;
                msg.message = WM_NCLBUTTONDOWN;
                msg.wParam = static_cast<WPARAM>(HTMENU);
                msg.lParam = pointToLParam(screen.x, screen.y);
                msg.time = clock::tickCount();
                msg.pt = screen;
                queueInput(msg, state.keys, window->threadId);
            }
            return;
        }
    }
    const POINT origin = clientScreenOrigin(*window);
    MSG msg;
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = mouseFlags(state.keys);
    // The point is sent relative to the client area. For example, a client origin of (100, 50) and
    // a screen point of (130, 70) give (30, 20).
    msg.lParam = pointToLParam(gdi::subtractCoordinates(screen.x, origin.x),
                               gdi::subtractCoordinates(screen.y, origin.y));
    msg.time = clock::tickCount();
    msg.pt = screen;
    queueInput(msg, state.keys, window->threadId);
}

struct ButtonMessages {
    int vk;
    UINT down;
    UINT up;
    UINT doubleClick;
};

// Any value other than Right or Middle is treated as Left.
ButtonMessages messagesOf(MouseButton button) {
    switch (button) {
        case MouseButton::Right:
            return {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
        case MouseButton::Middle:
            return {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
        case MouseButton::Left:
        default:
            return {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    }
}

// A press becomes a double click when it repeats the last one soon and near enough.
UINT pressMessage(const ButtonMessages& button, HWND target, POINT screen) {
    Store& state = store();
    Window* window = lookup(target);
    const DWORD now = clock::tickCount();
    LastClick& last = state.lastClick;
    const bool wantsDouble = window != nullptr && window->windowClass &&
                             (window->windowClass->windowClass.style & CS_DBLCLKS);
    // The comparison uses unsigned DWORD subtraction, so the tick count wrapping between clicks
    // does not break it. The same window, the same button, within the time limit and within the
    // distance on both axes counts as a repeat.
    const bool repeat =
        last.hwnd == target && last.message == button.down &&
        now - last.time <= metrics::kDoubleClickTime &&
        gdi::coordinateDistance(screen.x, last.point.x) <= metrics::kDoubleClickDistance &&
        gdi::coordinateDistance(screen.y, last.point.y) <= metrics::kDoubleClickDistance;
    if (wantsDouble && repeat) {
        // Clearing the last click means a third click starts a new pair instead of giving a second
        // double click.
        last = {};
        return button.doubleClick;
    }
    // Every press that is not a double click is recorded, even for windows whose class lacks
    // CS_DBLCLKS.
    last = {target, button.down, now, screen};
    return button.down;
}

}  // namespace

void injectMouseMove(POINT screen) {
    {
        auto lock = lockStore();
        store().cursor = screen;
        routeMouse(WM_MOUSEMOVE, screen);
    }
    // Runs after the lock is released, because mouse-leave handling may send messages.
    checkMouseLeave();
}

void injectMouseButton(MouseButton button, bool down, POINT screen) {
    // The pointer moves first, so the window under it gets WM_MOUSEMOVE and the cursor position
    // matches the click.
    if (cursorPosition() != screen) injectMouseMove(screen);
    const ButtonMessages messages = messagesOf(button);
    HWND activateTarget = nullptr;
    {
        auto lock = lockStore();
        Store& state = store();
        if (down && state.capture == nullptr) {
            HWND target = windowAt(screen);
            if (Window* window = lookup(target)) {
                Window& root = rootOf(*window);
                const bool activatable =
                    !(root.exStyle & WS_EX_NOACTIVATE) && !(root.style & WS_DISABLED);
                // Only a press without capture can activate. It activates when the root is not the
                // foreground and has neither WS_EX_NOACTIVATE nor WS_DISABLED.
                if (root.handle != state.foreground && activatable) activateTarget = root.handle;
            }
        }
    }
    // activate takes the lock and delivers messages, so it runs outside the lock. The state is
    // read again afterwards.
    if (activateTarget != nullptr) activate(activateTarget, WA_CLICKACTIVE);
    auto lock = lockStore();
    Store& state = store();
    // The key state is updated before the message is built, so mouseFlags includes the button on a
    // press and leaves it out on a release.
    press(state.keys, messages.vk, down);
    UINT message = messages.up;
    if (down) {
        HWND target = state.capture != nullptr ? state.capture : windowAt(screen);
        message = pressMessage(messages, target, screen);
    }
    routeMouse(message, screen);
}

void injectKey(int vk, bool down) {
    // Virtual-key codes index the 256-entry state table; anything outside 1 to 255 is ignored.
    if (vk <= 0 || vk > 255) return;
    auto lock = lockStore();
    Store& state = store();
    const bool wasDown = held(state.keys, vk);
    press(state.keys, vk, down);
    Window* foreground = lookup(state.foreground);
    if (foreground == nullptr) return;
    HWND focus = state.threads[foreground->threadId].focus;
    const bool alt = held(state.keys, VK_MENU);
    // A key is a system key when nothing has the focus, when Alt is held without Ctrl, or when it
    // is F10 or Alt itself.
    const bool system =
        focus == nullptr || (alt && !held(state.keys, VK_CONTROL)) || vk == VK_F10 || vk == VK_MENU;
    // Without a focus window the foreground window receives the key.
    HWND target = focus != nullptr ? focus : foreground->handle;
    Window* window = lookup(target);
    if (window == nullptr) return;
    MSG msg;
    msg.hwnd = target;
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(vk);
    // Bits 0 to 15 hold the repeat count, bit 29 the Alt flag, bit 30 the previous state and bit
    // 31 a release. For example, releasing a key while Alt is held gives 1 | 1 << 29 | 1 << 30 | 1
    // << 31.
    uint32_t flags = 1;  // repeat count
    if (alt) flags |= 1u << 29;
    if (!down) flags |= (1u << 30) | (1u << 31);
    if (down && wasDown) flags |= 1u << 30;
    // Going through int32_t makes a release (bit 31 set) a negative lParam rather than a large
    // positive one.
    msg.lParam = static_cast<LPARAM>(static_cast<int32_t>(flags));
    msg.time = clock::tickCount();
    msg.pt = state.cursor;
    queueInput(msg, state.keys, window->threadId);
}

// Activating null removes the foreground and sends the deactivation messages to the window that
// had it.
void deactivateApplication() { activate(nullptr, WA_INACTIVE); }

}  // namespace platform::user
