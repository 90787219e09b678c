/*
 * Checks the message queue: sent messages run at once while posted ones wait for the loop,
 * peekMessage filters by window and range, WM_QUIT stops a loop and stays queued for an outer one,
 * and messages reach a window on the thread that made it. WindowThread supplies a second thread
 * with its own window and loop, ready once its constructor returns and stopped by a posted WM_QUIT
 * in its destructor. The hook test keeps its state at file level because hooks are plain functions
 * with no context, and clears it first. The last tests cover timer dispatch and waitMessage, which
 * returns on a queued message, on a predicate that holds after a wake, or on timeout.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/user/keys.h"
#include "platform/user/tests/window_fixture.h"
#include "platform/user/timers.h"
#include "platform/user/window_pos.h"

namespace platform::user::testing {
namespace {

class MessagingTest : public WindowTest {};

// Keeps only WM_USER..WM_USER + 99 in log order, so the tests can read the order of their own
// messages among the framework's.
std::vector<UINT> userMessages() {
    std::vector<UINT> messages;
    for (const auto& entry : messageLog().all()) {
        if (entry.message >= WM_USER && entry.message < WM_USER + 100) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

TEST_F(MessagingTest, SentMessagesRunAtOncePostedOnesInOrderLater) {
    HWND hwnd = topLevel();
    EXPECT_TRUE(postMessage(hwnd, WM_USER + 1, 0, 0));
    EXPECT_TRUE(postMessage(hwnd, WM_USER + 2, 0, 0));
    // Handled before sendMessage returns, while the two posted messages still wait in the queue.
    EXPECT_EQ(sendMessage(hwnd, WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(userMessages(), (std::vector<UINT>{WM_USER + 3}));
    EXPECT_TRUE(runUntilIdle());
    // Posted messages come out in the order they were posted.
    EXPECT_EQ(userMessages(), (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(MessagingTest, PeekLeavesOrTakesAndFiltersByRangeAndWindow) {
    HWND first = topLevel();
    HWND second = topLevel();
    postMessage(first, WM_USER + 1, 11, 0);
    postMessage(second, WM_USER + 2, 22, 0);
    // A thread message has no window; below it is reached with the HWND_THREAD_ONLY filter.
    postThreadMessage(currentThreadId(), WM_USER + 3, 33, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message queued; the first one posted, WM_USER + 1, is what a null
    // filter sees.
    ASSERT_TRUE(peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(peekMessage(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 22u);
    ASSERT_TRUE(peekMessage(&msg, HWND_THREAD_ONLY, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 33u);
    // Only WM_USER + 1 is left, outside WM_USER + 2..WM_USER + 3, so nothing matches; the next
    // call takes it with upper bound WM_USER + 1, showing the range is inclusive.
    EXPECT_FALSE(peekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(peekMessage(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_FALSE(peekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagingTest, QuitEndsTheLoopAndStaysForTheOuterLoop) {
    HWND hwnd = topLevel();
    postMessage(hwnd, WM_USER + 1, 0, 0);
    postQuitMessage(3);
    EXPECT_FALSE(runUntilIdle());  // stops at the quit, which stays queued
    EXPECT_TRUE(quitPending());
    EXPECT_EQ(userMessages(), (std::vector<UINT>{WM_USER + 1}));
    // The outer loop takes the quit left behind and returns its exit code 3, so a nested loop can
    // stop without swallowing the quit.
    EXPECT_EQ(runMessageLoop(), 3);
    EXPECT_FALSE(quitPending());
}

// A thread with one recording window that runs its loop until WM_QUIT.
class WindowThread {
public:
    // Blocks until the thread has made its window and reported it, so window() and id() are valid
    // once the constructor returns.
    WindowThread() {
        thread_ = std::thread([this] {
            HWND hwnd = createWindow(0, kRecordingClass, "worker", WS_POPUP | WS_VISIBLE, 400, 400,
                                     50, 50, nullptr, nullptr);
            ready_.set_value({hwnd, currentThreadId()});
            runMessageLoop();
            // The window is destroyed on its own thread, after WM_QUIT has ended the loop.
            destroyWindow(hwnd);
        });
        auto [hwnd, id] = ready_.get_future().get();
        hwnd_ = hwnd;
        id_ = id;
    }
    ~WindowThread() {
        // WM_QUIT goes to the thread rather than the window; join then waits for the loop to end
        // and the window to go.
        postThreadMessage(id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND window() const { return hwnd_; }
    DWORD id() const { return id_; }

private:
    // Carries the window and thread id out of the thread; set exactly once.
    std::promise<std::pair<HWND, DWORD>> ready_;
    std::thread thread_;
    HWND hwnd_ = nullptr;
    DWORD id_ = 0;
};

TEST_F(MessagingTest, PostFromAnotherThreadWakesTheOwner) {
    std::promise<void> handled;
    // The handler runs on the worker's thread and signals the waiting test through the promise.
    testHandler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 5) handled.set_value();
        return std::nullopt;
    };
    WindowThread worker;
    ASSERT_NE(worker.window(), nullptr);
    EXPECT_TRUE(postMessage(worker.window(), WM_USER + 5, 1, 2));
    // A bounded wait, so a lost wake fails the test instead of hanging it.
    ASSERT_EQ(handled.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto received = messageLog().only({WM_USER + 5});
    ASSERT_EQ(received.size(), 1u);
    // The log records the thread each message ran on: the worker's, not the poster's.
    EXPECT_EQ(received[0].thread, worker.id());
    EXPECT_NE(received[0].thread, currentThreadId());
}

TEST_F(MessagingTest, SendAcrossThreadsRunsThereAndMayCallBack) {
    HWND local = topLevel();
    std::atomic<DWORD> answeredOn{0};
    testHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1) {
            answeredOn = currentThreadId();
            // The sender waits; it still handles this send back to its own window.
            return 40 + sendMessage(local, WM_USER + 2, wParam, 0);
        }
        if (message == WM_USER + 2 && hwnd == local) return static_cast<LRESULT>(wParam);
        return std::nullopt;
    };
    WindowThread worker;  // started after the handler is in place: it reads it
    // The worker adds 40 to the 2 sent back through local: 40 + 2 = 42, which shows the nested
    // send ran while this thread was blocked in its own send.
    EXPECT_EQ(sendMessage(worker.window(), WM_USER + 1, 2, 0), 42);
    EXPECT_EQ(answeredOn.load(), worker.id());
    auto back = messageLog().only({WM_USER + 2});
    ASSERT_EQ(back.size(), 1u);
    // The send back ran here, on the thread that made local.
    EXPECT_EQ(back[0].thread, currentThreadId());
}

TEST_F(MessagingTest, SendToAThreadThatEndedGivesZero) {
    HWND orphan = nullptr;
    std::thread([&] {
        // The thread makes a window and ends without a loop or a destroy.
        orphan = createWindow(0, kRecordingClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    }).join();
    EXPECT_NE(orphan, nullptr);
    EXPECT_FALSE(isWindow(orphan));  // its windows went with the thread
    // No thread is left to answer, so the send returns 0 instead of waiting.
    EXPECT_EQ(sendMessage(orphan, WM_USER, 0, 0), 0);
}

// Function-local statics: the hooks are plain functions, so what they record must live outside the
// test.
std::vector<MSG>& hookSeen() {
    static std::vector<MSG> seen;
    return seen;
}
// Each hook passes on using its own handle, so the handles are kept where the hook bodies can read
// them.
HHOOK firstHook = nullptr;
HHOOK secondHook = nullptr;
std::vector<int>& hookOrder() {
    static std::vector<int> order;
    return order;
}

// wParam tells whether the message is being removed; only removals are recorded, and a 'V'
// key-down is rewritten in place to WM_NULL, so the caller receives a message that does nothing.
LRESULT blankingHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    hookOrder().push_back(1);
    if (wParam == PM_REMOVE) {
        hookSeen().push_back(*msg);
        if (msg->message == WM_KEYDOWN && msg->wParam == 'V') {
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    // Passing on keeps the chain going; installed first, this hook runs after laterHook.
    return callNextHook(firstHook, code, wParam, lParam);
}

LRESULT laterHook(int code, WPARAM wParam, LPARAM lParam) {
    hookOrder().push_back(2);
    return callNextHook(secondHook, code, wParam, lParam);
}

TEST_F(MessagingTest, GetMessageHookSeesRemovalsAndMayBlankThem) {
    HWND hwnd = topLevel();
    hookSeen().clear();
    hookOrder().clear();
    firstHook = setMessageHook(blankingHook);
    // Installed second, laterHook is called first, as the order check shows.
    secondHook = setMessageHook(laterHook);
    ASSERT_NE(firstHook, nullptr);
    postMessage(hwnd, WM_KEYDOWN, 'V', 0);
    postMessage(hwnd, WM_KEYDOWN, 'X', 0);
    MSG msg;
    ASSERT_TRUE(peekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The rewritten message keeps its window; only the message and its parameters were blanked.
    EXPECT_EQ(msg.message, WM_NULL);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(hookOrder(), (std::vector<int>{2, 1}));  // the newest hook first
    dispatchMessage(&msg);
    // Dispatching WM_NULL logs no key-down; runUntilIdle then takes 'X', whose translation adds
    // the WM_CHAR the hook sees as a third removal.
    runUntilIdle();
    auto keys = messageLog().only({WM_KEYDOWN});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('X'));
    // Both key-downs as posted, then the character that translating 'X' made.
    ASSERT_EQ(hookSeen().size(), 3u);
    EXPECT_EQ(hookSeen()[0].wParam, static_cast<WPARAM>('V'));
    EXPECT_EQ(hookSeen()[1].wParam, static_cast<WPARAM>('X'));
    EXPECT_EQ(hookSeen()[2].message, WM_CHAR);

    EXPECT_TRUE(removeMessageHook(firstHook));
    EXPECT_TRUE(removeMessageHook(secondHook));
    // Removing the same hook a second time fails.
    EXPECT_FALSE(removeMessageHook(secondHook));
    postMessage(hwnd, WM_KEYDOWN, 'V', 0);
    runUntilIdle();
    // With no hooks the new 'V' is not blanked: two key-downs, 'X' and this 'V'.
    EXPECT_EQ(messageLog().only({WM_KEYDOWN}).size(), 2u);
}

bool timerCallbackRan = false;
void timerCallback(HWND, UINT, uintptr_t, DWORD) { timerCallbackRan = true; }

TEST_F(MessagingTest, DispatchCallsOnlyCallbacksOfLiveTimers) {
    HWND hwnd = topLevel();
    timerCallbackRan = false;
    // A WM_TIMER made by hand whose lParam names a callback, for an id that has no timer yet.
    MSG forged{hwnd, WM_TIMER, 99, reinterpret_cast<LPARAM>(timerCallback), 0, {}};
    dispatchMessage(&forged);
    // No timer 99 exists on this window, so the callback is not called.
    EXPECT_FALSE(timerCallbackRan);
    setTimer(hwnd, 99, 50, timerCallback);
    dispatchMessage(&forged);
    EXPECT_TRUE(timerCallbackRan);
    // Neither dispatch reached the window itself: a timer callback takes the message in place of
    // the window procedure.
    EXPECT_EQ(messageLog().count(hwnd, WM_TIMER), 0u);
}

TEST_F(MessagingTest, WaitMessageReturnsForInputOrSignalOrTime) {
    // With nothing queued, a zero wait returns Timeout at once.
    EXPECT_EQ(waitMessage(0), WaitResult::Timeout);
    std::atomic<bool> flag{false};
    const DWORD self = currentThreadId();
    std::thread setter([&] {
        flag = true;
        // The wake makes the waiting thread check its predicate, which now holds.
        wakeThread(self);
    });
    EXPECT_EQ(waitMessage(clock::kWaitForever, [&] { return flag.load(); }), WaitResult::Signalled);
    setter.join();
    postThreadMessage(self, WM_USER, 0, 0);
    // The predicate never holds, so only the queued thread message can end the wait.
    EXPECT_EQ(waitMessage(clock::kWaitForever, [&] { return false; }), WaitResult::Message);
    // Drains that message so it does not stay behind for later steps.
    runUntilIdle();
}

TEST_F(MessagingTest, AWorkerLoopWaitsForInputOrItsStopSignal) {
    HWND main = topLevel(WS_CAPTION | WS_VISIBLE, {0, 0, 200, 200});
    std::atomic<bool> stop{false};
    std::promise<std::pair<HWND, DWORD>> started;
    std::thread worker([&] {
        HWND splash =
            createWindow(WS_EX_DLGMODALFRAME, kRecordingClass, "splash", WS_POPUP | WS_DLGFRAME, 10,
                         10, 50, 50, desktopWindow(), nullptr);
        // Made and shown on the worker thread, so its messages are handled there.
        showWindow(splash, SW_SHOW);
        started.set_value({splash, currentThreadId()});
        // Handles every queued message before waiting, and leaves only when a wait ends on the
        // stop signal; a wait that ends on a message goes round again.
        for (;;) {
            MSG msg;
            if (peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                dispatchMessage(&msg);
                continue;
            }
            if (waitMessage(clock::kWaitForever, [&] { return stop.load(); }) ==
                WaitResult::Signalled) {
                break;
            }
        }
        destroyWindow(splash);
    });
    auto [splash, workerId] = started.get_future().get();
    EXPECT_EQ(getWindow(splash, GW_OWNER), nullptr);  // owned by the desktop: no owner
    EXPECT_EQ(getForegroundWindow(), splash);
    // Answered while the worker waits.
    EXPECT_EQ(sendMessage(splash, WM_GETTEXTLENGTH, 0, 0), 6);
    stop = true;
    // Setting stop alone wakes nobody; the wake makes the waiting worker check its predicate and
    // leave its loop.
    wakeThread(workerId);
    worker.join();
    EXPECT_FALSE(isWindow(splash));
    // The main window gets the activation back once it looks at its queue.
    runUntilIdle();
    EXPECT_EQ(getActiveWindow(), main);
    auto activations = messageLog().only({WM_ACTIVATE});
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back().hwnd, main);
    // The last activation went to main, as a plain activation.
    EXPECT_EQ(LOWORD(activations.back().wParam), WA_ACTIVE);
}

}  // namespace
}  // namespace platform::user::testing
