/*
 * Checks the switchable clock: in virtual mode ticks and UTC stand still until advance moves them,
 * ticks wrap at 32 bits, local time is derived from the virtual UTC, and waitFor deadlines count
 * virtual milliseconds, so advance from another thread ends a wait exactly at its deadline. A wait
 * begun in virtual mode runs out in real time once useReal is called. The last test checks that
 * real mode measures real time and ignores advance.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace platform::clock {
namespace {

using namespace std::chrono_literals;

// 2001-09-09 01:46:40.250 UTC.
constexpr FileTime kKnownUtc = 126444736002500000;

class VirtualClockTest : public ::testing::Test {
protected:
    // Every fixture test starts at tick 1000 and the known instant; TearDown restores the real
    // clock so the RealClock test sees real time.
    void SetUp() override { useVirtual(1000, kKnownUtc); }
    void TearDown() override { useReal(); }
};

TEST_F(VirtualClockTest, MovesOnlyByAdvance) {
    EXPECT_TRUE(isVirtual());
    EXPECT_EQ(tickCount(), 1000u);
    EXPECT_EQ(nowUtc(), kKnownUtc);
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(tickCount(), 1000u);
    advance(250);
    EXPECT_EQ(tickCount(), 1250u);
    // One millisecond is 10000 FileTime units here, so 250 ms adds 2,500,000.
    EXPECT_EQ(nowUtc(), kKnownUtc + 250 * 10000);
}

TEST_F(VirtualClockTest, TickCountWrapsAndDifferencesStayRight) {
    // 256 ticks before the wrap: 0xFFFFFF00 + 0x200 overflows to 0x100, and the unsigned
    // difference 0x100 - 0xFFFFFF00 is still 0x200.
    useVirtual(0xFFFFFF00u, kKnownUtc);
    uint32_t start = tickCount();
    advance(0x200);
    EXPECT_EQ(tickCount(), 0x100u);
    EXPECT_EQ(tickCount() - start, 0x200u);
}

TEST_F(VirtualClockTest, LocalTimeFollowsVirtualUtc) {
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    // With TZ forced to UTC the expected fields equal the UTC instant; the previous value, or its
    // absence, is restored afterwards.
    setenv("TZ", "UTC", 1);
    tzset();
    LocalTime local = localTime();
    EXPECT_EQ(local.year, 2001);
    EXPECT_EQ(local.month, 9);
    EXPECT_EQ(local.day, 9);
    EXPECT_EQ(local.hour, 1);
    EXPECT_EQ(local.minute, 46);
    EXPECT_EQ(local.second, 40);
    // The .250 of kKnownUtc survives, so the sub-second part is not dropped.
    EXPECT_EQ(local.millisecond, 250);
    if (oldTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// A waiter on another thread; `entered` is true once it sits inside waitFor.
struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false;
    bool done = false;
    std::future<bool> result;

    // The worker takes the mutex, sets `entered` and only then calls waitFor, which releases the
    // mutex while waiting.
    void start(uint32_t milliseconds) {
        result = std::async(std::launch::async, [this, milliseconds] {
            std::unique_lock lock(mutex);
            entered = true;
            return waitFor(cv, lock, milliseconds, [this] { return done; });
        });
        // The waiter gives up the lock only inside waitFor, so holding it after `entered`
        // means the wait has begun.
        while (true) {
            std::lock_guard lock(mutex);
            if (entered) return;
            std::this_thread::yield();
        }
    }
    // A 5 s real-time limit keeps a hung waiter from blocking the suite; in stillWaiting a timeout
    // is the expected result.
    bool finishes() { return result.wait_for(5s) == std::future_status::ready; }
    bool stillWaiting() { return result.wait_for(100ms) == std::future_status::timeout; }
};

TEST_F(VirtualClockTest, AdvanceEndsAWaitOnAnotherThreadAtItsDeadline) {
    Waiter waiter;
    waiter.start(5000);
    EXPECT_TRUE(waiter.stillWaiting());
    advance(4999);
    EXPECT_TRUE(waiter.stillWaiting());
    // The last millisecond reaches the 5000 ms deadline exactly; false means the wait timed out
    // with the predicate still false.
    advance(1);
    ASSERT_TRUE(waiter.finishes());
    EXPECT_FALSE(waiter.result.get());
}

TEST_F(VirtualClockTest, WaitEndsWhenDoneAndForeverIgnoresTime) {
    Waiter waiter;
    waiter.start(kWaitForever);
    // Two maximal advances would pass any finite deadline, so a waiter still blocked shows
    // kWaitForever is never timed.
    advance(0xFFFFFFFF);
    advance(0xFFFFFFFF);
    EXPECT_TRUE(waiter.stillWaiting());
    {
        // Setting `done` under the mutex means the waiter cannot check the predicate between the
        // change and the notify and miss it.
        std::lock_guard lock(waiter.mutex);
        waiter.done = true;
    }
    waiter.cv.notify_all();
    ASSERT_TRUE(waiter.finishes());
    EXPECT_TRUE(waiter.result.get());
}

TEST_F(VirtualClockTest, ZeroWaitReturnsAtOnce) {
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock lock(mutex);
    // A zero timeout returns the predicate's current value without blocking.
    EXPECT_FALSE(waitFor(cv, lock, 0, [] { return false; }));
    EXPECT_TRUE(waitFor(cv, lock, 0, [] { return true; }));
}

TEST_F(VirtualClockTest, BackToRealTimeTheWaitRunsOutInRealTime) {
    Waiter waiter;
    waiter.start(50);
    // The wait began in virtual time; after the switch its 50 ms run out on the real clock.
    useReal();
    ASSERT_TRUE(waiter.finishes());
    EXPECT_FALSE(waiter.result.get());
}

TEST(RealClock, TicksAndWaitsInRealTime) {
    ASSERT_FALSE(isVirtual());
    uint32_t before = tickCount();
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock lock(mutex);
    EXPECT_FALSE(waitFor(cv, lock, 30, [] { return false; }));
    EXPECT_GE(tickCount() - before, 30u);
    advance(1000);  // no effect on real time
    // The tick difference stays under 1000, so advance changed nothing in real mode.
    EXPECT_LT(tickCount() - before, 1000u);
}

}  // namespace
}  // namespace platform::clock
