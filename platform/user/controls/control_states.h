#pragma once
// Inside the built-in controls: the state each control window keeps, beside the window
// rather than in its window bytes, so that a subclassed or superclassed control (whose class
// may reserve other bytes) finds its state all the same. Made on first use, dropped at
// WM_NCDESTROY; handles are never reused, so a stale entry cannot be found by a new window.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/user/messages.h"
#include "platform/user/types.h"
#include "platform/user/window.h"

namespace platform::user::detail {

template <class State>
class ControlStates {
public:
    // Shared, so that a state stays alive while a procedure runs even if the window goes.
    std::shared_ptr<State> get(HWND hwnd) {
        std::lock_guard guard(mutex_);
        auto& state = states_[hwnd];
        if (!state) state = std::make_shared<State>();
        return state;
    }
    // Null when the window has none.
    std::shared_ptr<State> find(HWND hwnd) {
        std::lock_guard guard(mutex_);
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second;
    }
    void drop(HWND hwnd) {
        std::shared_ptr<State> dropped;  // destroyed outside the lock
        std::lock_guard guard(mutex_);
        auto it = states_.find(hwnd);
        if (it == states_.end()) return;
        dropped = std::move(it->second);
        states_.erase(it);
    }

    // The control's window procedure around `handle(hwnd, message, wParam, lParam, state)`:
    // the state is made on first use and dropped with the window.
    template <class Handler>
    LRESULT dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Handler handle) {
        if (message == WM_NCDESTROY) {
            drop(hwnd);
            return defWindowProc(hwnd, message, wParam, lParam);
        }
        const std::shared_ptr<State> state = get(hwnd);
        return handle(hwnd, message, wParam, lParam, *state);
    }

private:
    std::mutex mutex_;
    std::unordered_map<HWND, std::shared_ptr<State>> states_;
};

}  // namespace platform::user::detail
