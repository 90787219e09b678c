#pragma once
// Driving a thread's messages. Each thread has one queue (messaging.h) and loops over it; a
// loop may run inside a handler (a modal dialog runs its own until it ends), and an outer loop
// of another kind (GLib's) can drive the queue through pump() and the wake handler.

#include <cstdint>
#include <functional>

namespace platform::user {

// getMessage, translateMessage, dispatchMessage until WM_QUIT; returns its exit code.
int runMessageLoop();

// Handles everything the calling thread has to do now without waiting: messages sent from
// other threads, posted messages and input (translated and dispatched), WM_PAINT, due timers.
// Returns the number of messages handled; stops early, leaving it queued, at WM_QUIT. A window
// that never validates itself cannot hold it: it stops after `limit` messages.
size_t pump(size_t limit = 100000);
// pump() until nothing is left; false when it stopped at a WM_QUIT or at the limit.
bool runUntilIdle(size_t limit = 100000);
// Whether a WM_QUIT waits in the calling thread's queue.
bool quitPending();

// Moves virtual time `milliseconds` forward, stopping at each timer of this thread that comes
// due on the way to handle it, so that every period of a timer fires. Also handles everything
// else as runUntilIdle does. No effect on real time beyond one runUntilIdle.
void runFor(uint32_t milliseconds);

// For an outer loop: called, from any thread, whenever something arrives for the calling
// thread. It must only wake its loop, which then calls pump(); it runs with the window
// system's locks held.
void setWakeHandler(std::function<void()> handler);
// Milliseconds until the calling thread's next timer is due (0: due now); kWaitForever (see
// clock.h) without timers.
uint32_t millisecondsToNextTimer();

}  // namespace platform::user
