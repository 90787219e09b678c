#pragma once
// Timers of a window (or of the thread, with hwnd 0) on the platform clock. A due timer gives
// one WM_TIMER (wParam = its identifier, lParam = its callback or 0) when the thread has
// nothing else to do; periods missed meanwhile fold into that one. Several due timers come
// in the order of their due times. With a callback, dispatchMessage calls it instead of the
// window procedure.

#include <cstdint>

#include "platform/user/types.h"

namespace platform::user {

// A window of the calling thread. Setting an existing identifier again restarts it with the
// new period. Periods below 10 ms count as 10 ms. Returns the identifier (a new one for
// hwnd 0), or 0 for a window of another thread.
uintptr_t setTimer(HWND hwnd, uintptr_t id, uint32_t milliseconds, TIMERPROC proc = nullptr);
bool killTimer(HWND hwnd, uintptr_t id);

}  // namespace platform::user
