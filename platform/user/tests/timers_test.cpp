/*
 * Checks window and thread timers on the fixture's virtual clock, which these tests move with
 * clock::advance and runFor, so every due time can be stated exactly. Fired timers are read back
 * either from the message log as (window, id) pairs through timerMessages, or through a handler
 * that stamps each WM_TIMER with the clock. The tests cover the order of due timers, folding of
 * missed periods, restart and kill, cleanup when a window is destroyed, refusal across threads,
 * and the waking of a thread blocked in getMessage.
 */
#include "platform/user/timers.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/user/tests/window_fixture.h"

namespace platform::user::testing {
namespace {

class TimerTest : public WindowTest {
protected:
    // Keeps only WM_TIMER entries, in arrival order, reduced to the window and the timer id
    // carried in wParam.
    std::vector<std::pair<HWND, WPARAM>> timerMessages() {
        std::vector<std::pair<HWND, WPARAM>> fired;
        for (const auto& entry : messageLog().only({WM_TIMER})) {
            fired.emplace_back(entry.hwnd, entry.wParam);
        }
        return fired;
    }
};

TEST_F(TimerTest, DueTimersFireInOrderOfDueTimeAndMissedPeriodsFold) {
    HWND first = topLevel();
    HWND second = topLevel();
    // On success setTimer returns the id it was given.
    EXPECT_EQ(setTimer(first, 1, 300), 1u);
    EXPECT_EQ(setTimer(first, 2, 200), 2u);
    EXPECT_EQ(setTimer(second, 1, 100), 1u);
    runUntilIdle();
    EXPECT_TRUE(timerMessages().empty());
    // At 350 all three are due. The second window's 100-ms timer also missed its 200 and 300 ticks
    // but posts a single WM_TIMER, and the order follows the first due times 100, 200 and 300.
    clock::advance(350);
    runUntilIdle();
    using Fired = std::vector<std::pair<HWND, WPARAM>>;
    EXPECT_EQ(timerMessages(), (Fired{{second, 1}, {first, 2}, {first, 1}}));
    // Next due times stay on each timer's own period grid instead of restarting from 350, so
    // first's id 2 is next due at 400 and its id 1 at 600.
    messageLog().clear();
    clock::advance(49);  // 399: nothing due (second's next is at 400)
    runUntilIdle();
    EXPECT_TRUE(timerMessages().empty());
    clock::advance(1);
    runUntilIdle();
    // Both due at 400: the one set first comes first.
    EXPECT_EQ(timerMessages(), (Fired{{first, 2}, {second, 1}}));
}

TEST_F(TimerTest, RunForFiresEveryPeriodOnTheWay) {
    HWND hwnd = topLevel();
    setTimer(hwnd, 1, 100);
    setTimer(hwnd, 2, 250);
    const uint32_t start = clock::tickCount();
    std::vector<std::pair<WPARAM, uint32_t>> fired;
    // Stamps each WM_TIMER with the time since start; returning nullopt lets the message go on to
    // defWindowProc.
    testHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) fired.emplace_back(wParam, clock::tickCount() - start);
        return std::nullopt;
    };
    runFor(500);
    EXPECT_EQ(clock::tickCount() - start, 500u);
    using Fired = std::vector<std::pair<WPARAM, uint32_t>>;
    // runFor stops at each due time on the way, so every period fires at its exact time. At 500
    // both are due, and id 1, set first, comes before id 2.
    EXPECT_EQ(fired, (Fired{{1, 100}, {1, 200}, {2, 250}, {1, 300}, {1, 400}, {1, 500}, {2, 500}}));
}

TEST_F(TimerTest, KillStopsAndSettingAgainRestarts) {
    HWND hwnd = topLevel();
    setTimer(hwnd, 7, 100);
    clock::advance(60);
    setTimer(hwnd, 7, 100);  // restarts: due at 160
    clock::advance(60);
    runUntilIdle();
    // At 120 the restarted timer is not yet due; at 160 it fires once.
    EXPECT_EQ(messageLog().count(hwnd, WM_TIMER), 0u);
    clock::advance(40);
    runUntilIdle();
    EXPECT_EQ(messageLog().count(hwnd, WM_TIMER), 1u);
    EXPECT_TRUE(killTimer(hwnd, 7));
    // A second kill finds no timer and returns false.
    EXPECT_FALSE(killTimer(hwnd, 7));
    clock::advance(1000);
    runUntilIdle();
    EXPECT_EQ(messageLog().count(hwnd, WM_TIMER), 1u);
}

TEST_F(TimerTest, DestroyingTheWindowEndsItsTimers) {
    HWND hwnd = topLevel();
    setTimer(hwnd, 1, 100);
    destroyWindow(hwnd);
    // kWaitForever means no timer is left to wait for.
    EXPECT_EQ(millisecondsToNextTimer(), clock::kWaitForever);
}

TEST_F(TimerTest, ATimerOnAnotherThreadsWindowIsRefused) {
    HWND hwnd = topLevel();
    // The window belongs to the test thread, so the worker's setTimer returns 0; get() waits for
    // the worker before the test ends.
    std::async(std::launch::async, [&] { EXPECT_EQ(setTimer(hwnd, 1, 100), 0u); }).get();
}

TEST_F(TimerTest, AWaitingThreadWakesWhenVirtualTimeReachesItsTimer) {
    std::promise<void> armed;
    std::promise<uint32_t> firedAt;
    std::thread worker([&] {
        // A thread timer with no window and id 0, due 1000 ms after the virtual time at which it
        // is set; armed tells the main thread it exists before the clock moves.
        setTimer(nullptr, 0, 1000);
        armed.set_value();
        MSG msg;
        getMessage(&msg);
        firedAt.set_value(msg.message == WM_TIMER ? clock::tickCount() : 0);
    });
    armed.get_future().get();
    const uint32_t start = clock::tickCount();
    // One millisecond short of the due time: 50 real milliseconds pass with no result, so the
    // worker stays blocked until virtual time reaches the timer.
    clock::advance(999);
    auto result = firedAt.get_future();
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    clock::advance(1);
    // The last millisecond wakes the worker, which reads the clock at exactly 1000 past start.
    EXPECT_EQ(result.get() - start, 1000u);
    worker.join();
}

}  // namespace
}  // namespace platform::user::testing
