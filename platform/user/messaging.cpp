/*
 * Gives each thread a message queue, made on its first use and registered by thread id so that
 * other threads can send or post to it. A send to a window of the calling thread calls its
 * procedure at once. A send to another thread's window is queued as a SentMessage; the sender
 * waits for it and handles messages sent back to it meanwhile. Retrieval first handles incoming
 * sends, then looks at posted messages, input, quit, paint and due timers in that order, and
 * passes what it found to the newest hook. The store lock is never taken while a queue's lock is
 * held. A thread_local owner retires the queue as its thread ends.
 */
#include "platform/user/messaging.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/system/clock.h"
#include "platform/user/internal.h"
#include "platform/user/keys.h"
#include "platform/user/styles.h"

namespace platform::user {
namespace detail {
namespace {

// Entries are removed only by retireQueue; shared_ptr keeps a queue usable by a thread that looked
// it up before it was removed.
struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

// Never destroyed: threads may end after static objects are gone.
QueueRegistry& registry() {
    static auto* instance = new QueueRegistry;
    return *instance;
}

// A notify-only message has no sender, so nothing waits for its result. The result and done are
// set under the sender's own mutex, the one its wait in sendAcross sleeps on, so the wake cannot
// be missed.
void completeSent(SentMessage& sent, LRESULT result) {
    if (!sent.sender) return;
    std::lock_guard guard(sent.sender->mutex);
    sent.result = result;
    sent.done = true;
    sent.sender->wakeUp.notify_all();
}

// The end of a thread: its queue stops taking messages, waiting senders get 0, its windows go.
void retireQueue(const std::shared_ptr<ThreadQueue>& queue) {
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard guard(queue->mutex);
        queue->alive = false;
        // Sent messages are taken out under the lock and completed after it, since completeSent
        // locks each sender's mutex; alive=false makes postTo and sendAcross refuse anything new.
        pending.swap(queue->sent);
        queue->timers.clear();
    }
    for (auto& sent : pending) completeSent(*sent, 0);
    {
        std::lock_guard guard(registry().mutex);
        registry().queues.erase(queue->threadId);
    }
    dropThreadWindows(queue->threadId);
}

// Its destructor runs when the thread ends, and that is what retires the queue; a thread that
// never made a queue retires nothing.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner() {
        if (queue) retireQueue(queue);
    }
};

thread_local QueueOwner queueOwner;

}  // namespace

void callWakeHandler(ThreadQueue& queue) {
    std::function<void()> handler;
    {
        // The handler is copied under the lock and called after releasing it, so the handler may
        // lock the queue or post to it.
        std::lock_guard guard(queue.mutex);
        handler = queue.wakeHandler;
    }
    if (handler) handler();
}

std::shared_ptr<ThreadQueue> currentQueuePtr() {
    // Made on the thread's first call and registered at once, so queueOf finds it from then until
    // the thread ends.
    if (!queueOwner.queue) {
        auto queue = std::make_shared<ThreadQueue>(currentThreadId());
        std::lock_guard guard(registry().mutex);
        registry().queues[queue->threadId] = queue;
        queueOwner.queue = std::move(queue);
    }
    return queueOwner.queue;
}

ThreadQueue& currentQueue() { return *currentQueuePtr(); }

std::shared_ptr<ThreadQueue> queueOf(DWORD threadId) {
    std::lock_guard guard(registry().mutex);
    auto it = registry().queues.find(threadId);
    return it == registry().queues.end() ? nullptr : it->second;
}

uint64_t nowMilliseconds() {
    static std::mutex mutex;
    static uint32_t lastTick = clock::tickCount();
    static uint64_t extended = lastTick;
    std::lock_guard guard(mutex);
    // Example: lastTick 0xFFFFFFF0 and tick 0x10 differ by 0x20 in unsigned arithmetic, so
    // extended grows by 32 across the wrap.
    uint32_t tick = clock::tickCount();
    // Signed difference: a wrap moves forward, a virtual clock set back moves back.
    extended += static_cast<int64_t>(static_cast<int32_t>(tick - lastTick));
    lastTick = tick;
    return extended;
}

LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        // The procedure is read under the store lock but called after the lock is released, so it
        // may call back into the window system.
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || window->proc == nullptr) return 0;
        proc = window->proc;
    }
    return proc(hwnd, message, wParam, lParam);
}

// Drains sent messages one at a time and releases the queue lock before each call, so a procedure
// may send or post. A message whose window has gone, or now belongs to another thread, completes
// with 0. Returns whether any message was taken.
bool handleSentMessages(ThreadQueue& queue) {
    bool handled = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard guard(queue.mutex);
            if (queue.sent.empty()) break;
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        handled = true;
        bool mine = false;
        {
            auto lock = lockStore();
            Window* window = lookup(sent->hwnd);
            mine = window != nullptr && window->threadId == queue.threadId;
        }
        LRESULT result =
            mine ? callProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam) : 0;
        completeSent(*sent, result);
    }
    return handled;
}

namespace {

// Queues a message for another thread; waits for its result when `wait`.
LRESULT sendAcross(const std::shared_ptr<ThreadQueue>& target, HWND hwnd, UINT message,
                   WPARAM wParam, LPARAM lParam, bool wait) {
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // Only a waiting send records its sender; completeSent skips messages that have none.
    if (wait) sent->sender = currentQueuePtr();
    {
        std::lock_guard guard(target->mutex);
        // A retired queue takes nothing, and the caller gets 0, as it would for a window that has
        // gone.
        if (!target->alive) return 0;
        target->sent.push_back(sent);
        target->signal();
    }
    callWakeHandler(*target);
    if (!wait) return 0;
    ThreadQueue& self = *sent->sender;
    for (;;) {
        // Whoever we wait for may send back to us; handle that meanwhile.
        handleSentMessages(self);
        std::unique_lock lock(self.mutex);
        // Wakes either for the result or for a message sent back to this thread, which the next
        // turn handles before waiting again; two threads that send to each other therefore do not
        // block each other.
        self.wakeUp.wait(lock, [&] { return sent->done || !self.sent.empty(); });
        if (sent->done) return sent->result;
    }
}

// Owner thread and procedure of a live window other than the desktop.
bool ownerOf(HWND hwnd, DWORD& threadId) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    // The desktop counts as no window here, so sends and posts to it give 0 or false.
    if (window == nullptr || hwnd == store().desktop) return false;
    threadId = window->threadId;
    return true;
}

}  // namespace

// Never waits: on the owner's thread the procedure runs at once, and on any other thread the
// message is only queued.
void deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    sendNotifyMessage(hwnd, message, wParam, lParam);
}

}  // namespace detail

using namespace detail;

DWORD currentThreadId() {
    // Ids start at 1 and are given out on each thread's first call, so 0 is never a thread's id.
    static std::atomic<DWORD> nextId{1};
    thread_local DWORD id = nextId++;
    return id;
}

// On the owner's thread this is a direct call; on another thread the message is queued and waited
// for. A window that has gone, or an owner without a queue, gives 0, the same as a procedure
// returning 0.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD threadId = 0;
    if (!ownerOf(hwnd, threadId)) return 0;
    if (threadId == currentThreadId()) return callProcedure(hwnd, message, wParam, lParam);
    auto target = queueOf(threadId);
    if (!target) return 0;
    return sendAcross(target, hwnd, message, wParam, lParam, true);
}

bool sendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD threadId = 0;
    if (!ownerOf(hwnd, threadId)) return false;
    if (threadId == currentThreadId()) {
        callProcedure(hwnd, message, wParam, lParam);
        return true;
    }
    auto target = queueOf(threadId);
    if (!target) return false;
    sendAcross(target, hwnd, message, wParam, lParam, false);
    return true;
}

namespace {

bool postTo(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg) {
    {
        std::lock_guard guard(queue->mutex);
        if (!queue->alive) return false;
        // The message is built before this call, because makeMessage may take the store lock,
        // which must not be taken under the queue's lock.
        queue->posted.push_back(msg);
        queue->signal();
    }
    callWakeHandler(*queue);
    return true;
}

// The cursor is passed in so that callers holding a queue's lock can build a message without
// taking the store lock.
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT cursor) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = clock::tickCount();
    msg.pt = cursor;
    return msg;
}

// Takes the window system's lock: never call it with a queue's lock held.
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return makeMessage(hwnd, message, wParam, lParam, cursorPosition());
}

}  // namespace

bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window posts a thread message to the calling thread's own queue.
    if (hwnd == nullptr) return postThreadMessage(currentThreadId(), message, wParam, lParam);
    DWORD threadId = 0;
    if (!ownerOf(hwnd, threadId)) return false;
    auto queue = queueOf(threadId);
    if (!queue) return false;
    return postTo(queue, makeMessage(hwnd, message, wParam, lParam));
}

bool postThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // The calling thread's queue is made if needed; another thread must already have a queue.
    auto queue = threadId == currentThreadId() ? currentQueuePtr() : queueOf(threadId);
    if (!queue) return false;
    return postTo(queue, makeMessage(nullptr, message, wParam, lParam));
}

// Only a flag and a code are stored, not a message: takeQueued makes WM_QUIT once no posted or
// input message passes the filter, and a second call before then overwrites the code.
void postQuitMessage(int exitCode) {
    ThreadQueue& queue = currentQueue();
    std::lock_guard guard(queue.mutex);
    queue.quitPosted = true;
    queue.quitCode = exitCode;
    queue.signal();
}

namespace {

// A null hwnd lets every window through, HWND_THREAD_ONLY lets only thread messages (null hwnd)
// through, and any other window lets its collected tree through. With first and last both 0 any
// message passes; otherwise the range is inclusive, so first > last lets none pass.
struct Filter {
    HWND hwnd = nullptr;
    std::vector<HWND> windows;  // the window and its descendants, when hwnd is a window
    UINT first = 0;
    UINT last = 0;

    bool allowsMessage(UINT message) const {
        if (first == 0 && last == 0) return true;
        return message >= first && message <= last;
    }
    bool allowsWindow(HWND target) const {
        if (hwnd == nullptr) return true;
        if (hwnd == HWND_THREAD_ONLY) return target == nullptr;
        return std::find(windows.begin(), windows.end(), target) != windows.end();
    }
    bool allows(const MSG& msg) const {
        return allowsMessage(msg.message) && allowsWindow(msg.hwnd);
    }
};

void collectTree(HWND hwnd, std::vector<HWND>& out) {
    Window* window = lookup(hwnd);
    if (window == nullptr) return;
    out.push_back(hwnd);
    for (HWND child : window->children) collectTree(child, out);
}

Filter makeFilter(HWND hwnd, UINT first, UINT last) {
    Filter filter;
    filter.hwnd = hwnd;
    filter.first = first;
    filter.last = last;
    // The tree is collected once, when the filter is made, so windows created under hwnd later are
    // not in it.
    if (hwnd != nullptr && hwnd != HWND_THREAD_ONLY) {
        auto lock = lockStore();
        collectTree(hwnd, filter.windows);
    }
    return filter;
}

// The caller holds the queue lock. The oldest passing posted message wins over any input. Removing
// an input message also makes its key snapshot the queue's keys, which keyState then reports. With
// remove false, nothing changes.
bool takeQueued(ThreadQueue& queue, const Filter& filter, bool remove, POINT cursor, MSG& out) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.allows(*it)) continue;
        out = *it;
        if (remove) queue.posted.erase(it);
        return true;
    }
    for (auto it = queue.input.begin(); it != queue.input.end(); ++it) {
        if (!filter.allows(it->msg)) continue;
        out = it->msg;
        if (remove) {
            queue.keys = it->keys;
            queue.input.erase(it);
        }
        return true;
    }
    if (queue.quitPosted && filter.allowsMessage(WM_QUIT)) {
        out = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, cursor);
        if (remove) queue.quitPosted = false;
        return true;
    }
    return false;
}

bool takePaint(DWORD threadId, const Filter& filter, MSG& out) {
    // A thread-only filter excludes paint, because WM_PAINT always names a window.
    if (!filter.allowsMessage(WM_PAINT) || filter.hwnd == HWND_THREAD_ONLY) return false;
    for (;;) {
        HWND target = nullptr;
        bool frameOnly = false;
        {
            auto lock = lockStore();
            target = findWindowToPaint(threadId, filter.windows);
            if (target == nullptr) return false;
            Window* window = lookup(target);
            // Nothing is cleared for a client paint, so the window is found again on each look
            // until its procedure validates the update area.
            frameOnly = gdi::isRectEmpty(window->update);
            if (frameOnly) window->frameDirty = false;
        }
        if (!frameOnly) {
            out = makeMessage(target, WM_PAINT, 0, 0);
            return true;
        }
        // Only the frame is stale: drawn at once, as no client paint follows.
        sendMessage(target, WM_NCPAINT, 1, 0);
    }
}

// The earliest due timer that the filter lets through; the queue's lock is held.
Timer* dueTimer(ThreadQueue& queue, const Filter& filter, uint64_t now) {
    if (!filter.allowsMessage(WM_TIMER)) return nullptr;
    Timer* earliest = nullptr;
    for (auto& timer : queue.timers) {
        // Among equal due times the earlier timer in the list wins, since only a strictly earlier
        // due time replaces it.
        if (timer.due > now || !filter.allowsWindow(timer.hwnd)) continue;
        if (earliest == nullptr || timer.due < earliest->due) earliest = &timer;
    }
    return earliest;
}

// Returns kWaitForever when no timer passes the filter and 0 when one is due. Otherwise it returns
// the gap, capped one below kWaitForever so that a long gap is never read as forever; for example,
// due 1500 at now 1200 gives 300.
uint32_t millisecondsToNextTimer(const ThreadQueue& queue, const Filter& filter, uint64_t now) {
    if (!filter.allowsMessage(WM_TIMER)) return clock::kWaitForever;
    uint64_t next = UINT64_MAX;
    for (const auto& timer : queue.timers) {
        if (filter.allowsWindow(timer.hwnd)) next = std::min(next, timer.due);
    }
    if (next == UINT64_MAX) return clock::kWaitForever;
    if (next <= now) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(next - now, clock::kWaitForever - 1));
}

bool takeTimer(ThreadQueue& queue, const Filter& filter, bool remove, POINT cursor, MSG& out) {
    uint64_t now = nowMilliseconds();
    Timer* timer = dueTimer(queue, filter, now);
    if (timer == nullptr) return false;
    // lParam carries the timer's callback, which dispatchMessage later checks against the live
    // timers.
    out = makeMessage(timer->hwnd, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->proc),
                      cursor);
    if (remove) {
        // Missed periods fold into this one, as with the system's timers.
        while (timer->due <= now) timer->due += timer->period;
    }
    return true;
}

// Only the newest hook is called, and later ones run only through callNextHook. The hook gets the
// caller's message by pointer, so it may change what the caller receives.
void runHooks(ThreadQueue& queue, bool remove, MSG& msg) {
    if (queue.hooks.empty()) return;
    HOOKPROC first = queue.hooks.front().proc;
    first(HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&msg));
}

// One look through the sources in their order; waits for a change when `wait` and nothing
// was found.
bool retrieve(MSG& out, const Filter& filter, bool remove, bool wait) {
    ThreadQueue& queue = currentQueue();
    for (;;) {
        // Sent messages are handled on every turn and are never returned to the caller.
        handleSentMessages(queue);
        // Read before the queue lock is taken, because cursorPosition takes the store lock.
        const POINT cursor = cursorPosition();
        {
            std::lock_guard guard(queue.mutex);
            // Cleared before looking, so anything that arrives after this point keeps the wait
            // below from sleeping.
            queue.changed = false;
            if (takeQueued(queue, filter, remove, cursor, out)) break;
        }
        if (takePaint(queue.threadId, filter, out)) break;
        // Taken again for timers and held into the wait, so a change between the check of changed
        // and the sleep is not lost.
        std::unique_lock lock(queue.mutex);
        if (takeTimer(queue, filter, remove, cursor, out)) break;
        if (!wait) return false;
        // Something arrived while the lock was released (during the paint search), so the loop
        // looks again at once.
        if (queue.changed || !queue.sent.empty()) continue;
        // The due time goes into the condition too: virtual time may move between reading it
        // here and the wait starting.
        const uint64_t now = nowMilliseconds();
        const uint32_t timeout = millisecondsToNextTimer(queue, filter, now);
        const uint64_t due = now + timeout;
        clock::waitFor(queue.wakeUp, lock, timeout, [&] {
            return queue.changed || (timeout != clock::kWaitForever && nowMilliseconds() >= due);
        });
    }
    runHooks(queue, remove, out);
    return true;
}

}  // namespace

// Blocks until some message passes the filter; returns 0 for WM_QUIT, -1 only for a null msg, and
// 1 otherwise.
BOOL getMessage(MSG* msg, HWND filter, UINT first, UINT last) {
    if (msg == nullptr) return -1;
    retrieve(*msg, makeFilter(filter, first, last), true, true);
    return msg->message == WM_QUIT ? 0 : 1;
}

bool peekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT options) {
    if (msg == nullptr) return false;
    // Never waits. PM_REMOVE decides whether posted, input and quit messages are removed and
    // timers advanced; paint is made the same way in either case, and frame-only windows are drawn
    // even when peeking.
    return retrieve(*msg, makeFilter(filter, first, last), (options & PM_REMOVE) != 0, false);
}

LRESULT dispatchMessage(const MSG* msg) {
    if (msg == nullptr) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a callback that a live timer of this thread names is called.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        ThreadQueue& queue = currentQueue();
        bool known = false;
        {
            std::lock_guard guard(queue.mutex);
            for (const auto& timer : queue.timers) {
                known = known ||
                        (timer.hwnd == msg->hwnd && timer.id == msg->wParam && timer.proc == proc);
            }
        }
        // The callback gets the current tick as its last argument, and a timer message with a
        // callback never reaches the window procedure.
        if (known) proc(msg->hwnd, WM_TIMER, msg->wParam, clock::tickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) return 0;
    {
        auto lock = lockStore();
        Window* window = lookup(msg->hwnd);
        // Only windows of the calling thread are dispatched to; a thread message or a window of
        // another thread gives 0.
        if (window == nullptr || window->threadId != currentThreadId()) return 0;
    }
    return callProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace {

bool keyDown(const KeyboardState& keys, int vk) { return (keys.keys[vk] & 0x80) != 0; }

// The character a key makes on a US layout; 0 for none.
int characterOf(int vk, const KeyboardState& keys) {
    const bool shift = keyDown(keys, VK_SHIFT);
    const bool control = keyDown(keys, VK_CONTROL);
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code: 'A' gives 1, 'C' gives 3, 'Z' gives 26.
        if (control) return vk - 'A' + 1;
        // Shift gives the key code itself (uppercase), and otherwise the letter is lowercase; the
        // toggle bit is not read.
        return shift ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9') {
        if (control) return 0;
        static const char kShifted[] = ")!@#$%^&*(";
        return shift ? kShifted[vk - '0'] : vk;
    }
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_BACK:
            return 0x08;
        case VK_TAB:
            return '\t';
        default:
            return 0;
    }
}

}  // namespace

// Reads the keys of the input message last removed, which are those that came with this key when
// msg was just taken. The character goes to the same window with the same lParam, and since posted
// messages come before input, it is received before the next key. Returns true for every key
// message, even one that makes no character.
bool translateMessage(const MSG* msg) {
    if (msg == nullptr) return false;
    switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            int character = characterOf(static_cast<int>(msg->wParam), currentQueue().keys);
            if (character != 0) {
                UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
                postMessage(msg->hwnd, charMessage, static_cast<WPARAM>(character), msg->lParam);
            }
            return true;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

// Looks through the same sources as retrieve without taking anything. It reports Message for a
// posted, input, quit, paint or due timer message, Signalled when the callback says so, and
// Timeout at the deadline. Sent messages are still handled, and frame-only windows are drawn while
// looking.
WaitResult waitMessage(uint32_t milliseconds, const std::function<bool()>& signalled) {
    ThreadQueue& queue = currentQueue();
    const uint64_t deadline = nowMilliseconds() + milliseconds;
    const Filter all;
    for (;;) {
        handleSentMessages(queue);
        {
            std::lock_guard guard(queue.mutex);
            queue.changed = false;
            // The callback runs with the queue's lock held.
            if (signalled && signalled()) return WaitResult::Signalled;
            MSG ignored;
            if (takeQueued(queue, all, false, POINT{}, ignored)) return WaitResult::Message;
        }
        MSG ignored;
        if (takePaint(queue.threadId, all, ignored)) return WaitResult::Message;
        std::unique_lock lock(queue.mutex);
        uint64_t now = nowMilliseconds();
        if (dueTimer(queue, all, now) != nullptr) return WaitResult::Message;
        // Checked after messages and timers, so a timeout never hides something already waiting.
        if (milliseconds != clock::kWaitForever && now >= deadline) return WaitResult::Timeout;
        if (queue.changed || !queue.sent.empty()) continue;
        uint32_t timeout = millisecondsToNextTimer(queue, all, now);
        if (milliseconds != clock::kWaitForever) {
            // The wait ends at the earlier of the next timer and the deadline; for example, a
            // timer due in 300 ms with 120 ms left waits 120.
            timeout = std::min<uint64_t>(timeout, deadline - now);
        }
        const uint64_t due = now + timeout;
        clock::waitFor(queue.wakeUp, lock, timeout, [&] {
            return queue.changed || (timeout != clock::kWaitForever && nowMilliseconds() >= due);
        });
    }
}

// Signals the thread's queue and calls its wake handler without adding a message; does nothing for
// a thread that has no queue.
void wakeThread(DWORD threadId) {
    auto queue = queueOf(threadId);
    if (!queue) return;
    {
        std::lock_guard guard(queue->mutex);
        queue->signal();
    }
    callWakeHandler(*queue);
}

// The newest hook goes first, so it is the one runHooks calls. Handles come from one process-wide
// counter, so no two hooks share a handle. A null proc installs nothing.
HHOOK setMessageHook(HOOKPROC proc) {
    if (proc == nullptr) return nullptr;
    static std::atomic<uintptr_t> nextHook{0x20000};
    ThreadQueue& queue = currentQueue();
    MessageHook hook{reinterpret_cast<HHOOK>(nextHook.fetch_add(1)), proc};
    queue.hooks.insert(queue.hooks.begin(), hook);
    return hook.handle;
}

// Only the calling thread's hooks are searched.
bool removeMessageHook(HHOOK hook) {
    auto& hooks = currentQueue().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [&](const MessageHook& entry) { return entry.handle == hook; });
    if (it == hooks.end()) return false;
    hooks.erase(it);
    return true;
}

// Calls the hook installed just before `hook`. With A installed and then B, the list is B, A:
// callNextHook(B) calls A, and callNextHook(A) gives 0, as does an unknown handle.
LRESULT callNextHook(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = currentQueue().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [&](const MessageHook& entry) { return entry.handle == hook; });
    if (it == hooks.end() || ++it == hooks.end()) return 0;
    HOOKPROC next = it->proc;
    return next(code, wParam, lParam);
}

}  // namespace platform::user
