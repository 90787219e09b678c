/*
 * Keeps the calling thread's timers in its own ThreadQueue. setTimer adds an entry keyed by window
 * and identifier, or restarts a matching one, and wakes the owner so a loop waiting on the queue
 * sees the change. killTimer drops the entry. Both change the list only under the queue's mutex.
 */
#include "platform/user/timers.h"

#include <algorithm>
#include <atomic>

#include "platform/user/internal.h"
#include "platform/user/messaging.h"

namespace platform::user {

using namespace detail;

namespace {

constexpr uint32_t kMinimumPeriod = 10;

}  // namespace

uintptr_t setTimer(HWND hwnd, uintptr_t id, uint32_t milliseconds, TIMERPROC proc) {
    if (hwnd != nullptr) {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // The timer goes on the calling thread's queue, so a window that is unknown or belongs to
        // another thread gets 0 and nothing is stored.
        if (window == nullptr || window->threadId != currentThreadId()) return 0;
    } else {
        // Thread timers get identifiers of their own.
        static std::atomic<uintptr_t> nextId{0x7FF0};
        // Each thread timer gets a fresh identifier; the passed id is ignored, and the atomic
        // counter keeps calls from several threads apart.
        id = nextId++;
    }
    ThreadQueue& queue = currentQueue();
    const uint32_t period = std::max(milliseconds, kMinimumPeriod);
    {
        std::lock_guard guard(queue.mutex);
        auto it = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const Timer& timer) {
            return timer.hwnd == hwnd && timer.id == id;
        });
        // A match is overwritten whole, so setting it again restarts it. For example, 5 ms becomes
        // a period of 10 with the due time now + 10.
        if (it == queue.timers.end()) it = queue.timers.insert(queue.timers.end(), Timer{});
        *it = Timer{hwnd, id, period, nowMilliseconds() + period, proc};
        queue.signal();
    }
    // Called after the guard is released, as signal() requires.
    callWakeHandler(queue);
    return id;
}

bool killTimer(HWND hwnd, uintptr_t id) {
    ThreadQueue& queue = currentQueue();
    std::lock_guard guard(queue.mutex);
    // Only the calling thread's queue is searched, so a timer set by another thread is not found
    // and false is returned.
    return std::erase_if(queue.timers, [&](const Timer& timer) {
               return timer.hwnd == hwnd && timer.id == id;
           }) != 0;
}

}  // namespace platform::user
