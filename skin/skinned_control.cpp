/*
 * Replaces a window's procedure with a static one. That procedure finds the owning object in a
 * process-wide table keyed by window handle and guarded by a mutex. Subclass adds the table entry
 * before it swaps the procedure, so the first message through Proc already finds the object.
 * Release and WM_NCDESTROY both remove the entry and leave the window with its saved procedure.
 * OnPressMessage is a helper that derived controls call from OnMessage for the shared
 * press-and-capture behaviour.
 */
#include "skin/skinned_control.h"

#include <mutex>
#include <unordered_map>

#include "platform/user/controls/button.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user = platform::user;

namespace skin {

namespace {

// Which object took over which window; windows of several threads may be taken over.
struct Table {
    std::mutex mutex;
    std::unordered_map<HWND, SkinnedControl*> controls;
};
// A function-local static, built on first use.
Table& table() {
    static Table instance;
    return instance;
}

SkinnedControl* find(HWND hwnd) {
    // The lock is held only for the lookup itself.
    std::lock_guard guard(table().mutex);
    auto it = table().controls.find(hwnd);
    return it == table().controls.end() ? nullptr : it->second;
}

}  // namespace

SkinnedControl::~SkinnedControl() { Release(); }

bool SkinnedControl::Subclass(HWND hwnd, bool ownerDrawn) {
    // A second takeover of the same window is refused, whether it comes from this object or
    // another one.
    if (!user::isWindow(hwnd) || find(hwnd) != nullptr) return false;
    {
        std::lock_guard guard(table().mutex);
        table().controls[hwnd] = this;
    }
    hwnd_ = hwnd;
    ownerDrawn_ = ownerDrawn;
    // The procedure returned by the swap is the one CallPrevious forwards to and Release puts
    // back, whatever it was, another subclass included.
    previous_ = user::setWindowProc(hwnd, Proc);
    if (ownerDrawn) {
        const auto style = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE));
        // Only the type bits are kept. For example, a BS_DEFPUSHBUTTON keeps that value here while
        // the window shows BS_OWNERDRAW, and every other style bit stays as it was.
        originalType_ = style & BS_TYPEMASK;
        user::setWindowLong(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    }
    return true;
}

void SkinnedControl::Release() {
    // A second Release, or one after WM_NCDESTROY, finds hwnd_ null and does nothing.
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    // The window's own procedure first: changing the style sends messages, which the object
    // (perhaps half destroyed by now) must no longer hear.
    const bool alive = user::isWindow(hwnd);
    if (alive) user::setWindowProc(hwnd, previous_);
    Forget();
    // The type bits go back onto the style the window has now, so style changes made meanwhile
    // survive.
    if (alive && ownerDrawn_) {
        const auto style = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE));
        user::setWindowLong(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | originalType_);
    }
}

void SkinnedControl::Forget() {
    std::lock_guard guard(table().mutex);
    table().controls.erase(hwnd_);
    hwnd_ = nullptr;
}

LRESULT SkinnedControl::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) {
    return user::callWindowProc(previous_, hwnd_, message, wParam, lParam);
}

void SkinnedControl::Repaint() {
    if (redraw_ && hwnd_) user::invalidateRect(hwnd_, nullptr, false);
}

LRESULT SkinnedControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SkinnedControl* self = find(hwnd);
    // A window that is not in the table has no known previous procedure, so it falls back to the
    // default one.
    if (!self) return user::defWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Copied before the callbacks, so the final call does not read the object after
        // OnWindowGone and Forget.
        const WNDPROC previous = self->previous_;
        self->OnWindowGone();
        self->Forget();
        return user::callWindowProc(previous, hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->OnMessage(message, wParam, lParam, result)) return result;
    return self->CallPrevious(message, wParam, lParam);
}

bool SkinnedControl::OnPressMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& pressed,
                                    LRESULT& result) {
    switch (message) {
        case WM_LBUTTONDOWN:
            platform::user::setCapture(hwnd_);
            // The pressed look appears only if the capture was really gained, but the message
            // counts as handled either way, so the previous procedure never sees a press.
            if (platform::user::getCapture() == hwnd_) {
                pressed = true;
                Repaint();
            }
            return true;
        case WM_LBUTTONDBLCLK:
            // A double click counts as another press; capture is taken only if it is not already
            // held.
            if (platform::user::getCapture() != hwnd_) platform::user::setCapture(hwnd_);
            pressed = true;
            Repaint();
            return true;
        case WM_CAPTURECHANGED:
            // Losing the capture for any reason, including the button going up, lifts the pressed
            // look; the previous procedure still gets the message.
            if (pressed) {
                pressed = false;
                Repaint();
            }
            result = CallPrevious(message, wParam, lParam);
            return true;
        case WM_ENABLE:
            Repaint();
            result = CallPrevious(message, wParam, lParam);
            return true;
        default:
            return false;
    }
}

}  // namespace skin
