/*
 * Runs the calling thread's queue, either blocking in runMessageLoop or without waiting in pump
 * and runUntilIdle. runFor steps the virtual clock from timer to timer, handling everything after
 * each step. All reads of queue state take the queue's mutex.
 */
#include "platform/user/event_loop.h"

#include <algorithm>

#include "platform/system/clock.h"
#include "platform/user/internal.h"
#include "platform/user/messaging.h"

namespace platform::user {

using namespace detail;

int runMessageLoop() {
    MSG msg;
    while (getMessage(&msg) > 0) {
        translateMessage(&msg);
        dispatchMessage(&msg);
    }
    // After a WM_QUIT, msg.wParam holds its exit code.
    return static_cast<int>(msg.wParam);
}

bool quitPending() {
    ThreadQueue& queue = currentQueue();
    std::lock_guard guard(queue.mutex);
    return queue.quitPosted;
}

size_t pump(size_t limit) {
    size_t handled = 0;
    MSG msg;
    while (handled < limit) {
        // WM_QUIT belongs to whoever runs the outer loop: leave it queued.
        if (!peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
        if (msg.message == WM_QUIT) break;
        // The message peeked above is not WM_QUIT, so removing the first message takes that same
        // one.
        if (!peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        translateMessage(&msg);
        dispatchMessage(&msg);
        ++handled;
    }
    return handled;
}

bool runUntilIdle(size_t limit) {
    const size_t handled = pump(limit);
    // Reaching the limit means more may be waiting, so this counts as not idle.
    if (handled >= limit) return false;
    return !quitPending();
}

uint32_t millisecondsToNextTimer() {
    ThreadQueue& queue = currentQueue();
    std::lock_guard guard(queue.mutex);
    const uint64_t now = nowMilliseconds();
    uint64_t next = UINT64_MAX;
    for (const auto& timer : queue.timers) next = std::min(next, timer.due);
    if (next == UINT64_MAX) return clock::kWaitForever;
    if (next <= now) return 0;
    // The cap keeps a far-off timer from reading as kWaitForever, which stands for having no
    // timers.
    return static_cast<uint32_t>(std::min<uint64_t>(next - now, clock::kWaitForever - 1));
}

void runFor(uint32_t milliseconds) {
    runUntilIdle();
    if (!clock::isVirtual()) return;
    uint32_t remaining = milliseconds;
    while (remaining > 0) {
        // Never steps past the next due timer. For example, with 100 ms left and a timer due in
        // 30, it advances 30, handles the timer, then continues with 70.
        const uint32_t step = std::min(remaining, millisecondsToNextTimer());
        clock::advance(step);
        remaining -= step;
        runUntilIdle();
        if (step == 0 && millisecondsToNextTimer() == 0) break;  // a timer nobody takes
    }
}

void setWakeHandler(std::function<void()> handler) {
    ThreadQueue& queue = currentQueue();
    std::lock_guard guard(queue.mutex);
    queue.wakeHandler = std::move(handler);
}

}  // namespace platform::user
