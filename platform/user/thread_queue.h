#pragma once
// Inside the window system: the message queue of one thread. Any thread may put messages in
// (posted, input, sent); only the owner takes them out. Every arrival sets `changed` and wakes
// the owner, whether it waits in getMessage or in another loop that drives this one.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/user/types.h"

namespace platform::user::detail {

class ThreadQueue;

// A message sent from another thread, waiting to be handled by the owner of the queue.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;                    // guarded by the sender's queue lock
    std::shared_ptr<ThreadQueue> sender;  // null when nobody waits for the result
};

// Keys held down when an input message was made: what keyState() tells while it is handled.
struct KeyboardState {
    uint8_t keys[256] = {};   // 0x80 down, 0x01 toggled
    uint8_t lastPressed = 0;  // the key (or mouse button) that went down last
};

struct InputMessage {
    MSG msg;
    KeyboardState keys;
};

struct Timer {
    HWND hwnd = nullptr;
    uintptr_t id = 0;
    uint32_t period = 0;
    uint64_t due = 0;  // on the extended millisecond clock (see nowMilliseconds)
    TIMERPROC proc = nullptr;
};

struct MessageHook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}

    const DWORD threadId;

    std::mutex mutex;
    std::condition_variable wakeUp;
    // Guarded by mutex.
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    bool changed = false;
    bool alive = true;
    std::function<void()> wakeHandler;

    // Owner thread only.
    std::vector<MessageHook> hooks;  // last installed first
    KeyboardState keys;              // as of the last input message taken

    // Marks a change and wakes the owner; call with `mutex` held, then callWakeHandler()
    // after releasing it.
    void signal() {
        changed = true;
        wakeUp.notify_all();
    }
};

// Calls the wake handler of the queue, if one is set, outside the queue's lock.
void callWakeHandler(ThreadQueue& queue);

// The calling thread's queue, made on first use.
ThreadQueue& currentQueue();
std::shared_ptr<ThreadQueue> currentQueuePtr();
// The queue of a thread that has one; null otherwise.
std::shared_ptr<ThreadQueue> queueOf(DWORD threadId);

// The platform tick count extended to 64 bits, so that due times never wrap.
uint64_t nowMilliseconds();

// Handles the messages that other threads sent to this one. Returns whether there were any.
bool handleSentMessages(ThreadQueue& queue);

}  // namespace platform::user::detail
