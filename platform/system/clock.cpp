/*
 * Serves the tick count, the time of day and timed waits, either from the system clocks or from a
 * virtual time kept under one mutex. useVirtual, useReal and advance change that state and notify
 * every condition variable that a virtual wait has registered. A virtual wait polls in short
 * real-time slices until the elapsed counter reaches its deadline. If virtual time is switched off
 * while it waits, it finishes as a real wait.
 */
#include "platform/system/clock.h"

#include <time.h>

#include <chrono>
#include <vector>

namespace platform::clock {
namespace {

// One millisecond holds this many 100-ns FILETIME intervals.
constexpr uint64_t kIntervalsPerMillisecond = 10000;
constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;
// Real-time slice of a virtual wait: covers a wake-up that advance() sent between the
// waiter's look at the time and its sleep.
constexpr std::chrono::milliseconds kVirtualWaitSlice{20};

struct VirtualTime {
    bool active = false;
    uint32_t tick = 0;
    FileTime utc = 0;
    // Milliseconds advanced in total; never wraps and never restarts, so deadlines hold.
    uint64_t elapsed = 0;
};

// Guards virtualTime and virtualWaiters. A waiter takes it only briefly while it holds its own
// lock, never the other way round.
std::mutex clockMutex;
VirtualTime virtualTime;
// Condition variables of the virtual waits in progress, woken by every change of time.
std::vector<std::condition_variable*> virtualWaiters;

uint32_t realTick() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncated to 32 bits so that it wraps like the Windows tick: 4,294,967,296 ms reads as 0.
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<uint32_t>(ms);
}

FileTime realUtc() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

void wakeVirtualWaiters() {
    for (auto* cv : virtualWaiters) cv->notify_all();
}

// Keeps a condition variable in the waiter list for the life of one wait.
class VirtualWaiter {
public:
    // Registration happens before the deadline is read, so any advance() from then on notifies
    // this wait.
    explicit VirtualWaiter(std::condition_variable& cv) : cv_(cv) {
        std::lock_guard guard(clockMutex);
        virtualWaiters.push_back(&cv_);
    }
    ~VirtualWaiter() {
        std::lock_guard guard(clockMutex);
        // Removes only one entry, so two concurrent waits on the same variable each keep their
        // own.
        for (auto it = virtualWaiters.begin(); it != virtualWaiters.end(); ++it) {
            if (*it == &cv_) {
                virtualWaiters.erase(it);
                break;
            }
        }
    }
    VirtualWaiter(const VirtualWaiter&) = delete;
    VirtualWaiter& operator=(const VirtualWaiter&) = delete;

private:
    std::condition_variable& cv_;
};

bool waitReal(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
              uint64_t milliseconds, const std::function<bool()>& done) {
    if (milliseconds == kWaitForever) {
        cv.wait(lock, done);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
}

bool waitVirtual(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 uint32_t milliseconds, const std::function<bool()>& done) {
    const bool forever = milliseconds == kWaitForever;
    VirtualWaiter registration(cv);
    uint64_t deadline = 0;
    {
        std::lock_guard guard(clockMutex);
        // The deadline is in elapsed milliseconds: elapsed 5000 and a 300 ms wait give 5300, which
        // is passed after advance(200) twice.
        deadline = virtualTime.elapsed + milliseconds;
    }
    while (!done()) {
        bool active = false;
        uint64_t elapsed = 0;
        {
            std::lock_guard guard(clockMutex);
            active = virtualTime.active;
            elapsed = virtualTime.elapsed;
        }
        if (!active) {
            // Switched back to real time: wait out the rest in real time.
            return waitReal(cv, lock, forever ? kWaitForever : deadline - elapsed, done);
        }
        if (!forever && elapsed >= deadline) return false;
        // Releases `lock` until a notify arrives or the slice ends; done() is checked again at the
        // top of the loop.
        cv.wait_for(lock, kVirtualWaitSlice);
    }
    return true;
}

}  // namespace

uint32_t tickCount() {
    std::lock_guard guard(clockMutex);
    return virtualTime.active ? virtualTime.tick : realTick();
}

FileTime nowUtc() {
    std::lock_guard guard(clockMutex);
    return virtualTime.active ? virtualTime.utc : realUtc();
}

LocalTime localTime() {
    FileTime utc = nowUtc();
    // Turns the FILETIME into Unix seconds: 116444736012345678 gives 1 second past the epoch.
    auto seconds =
        static_cast<time_t>(static_cast<int64_t>(utc / 10000000) - kUnixEpochInFileTimeSeconds);
    tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(utc / kIntervalsPerMillisecond % 1000)};
}

void useVirtual(uint32_t startTick, FileTime startUtc) {
    std::lock_guard guard(clockMutex);
    virtualTime.active = true;
    virtualTime.tick = startTick;
    virtualTime.utc = startUtc != 0 ? startUtc : realUtc();
    wakeVirtualWaiters();
}

void useReal() {
    std::lock_guard guard(clockMutex);
    virtualTime.active = false;
    wakeVirtualWaiters();
}

bool isVirtual() {
    std::lock_guard guard(clockMutex);
    return virtualTime.active;
}

void advance(uint32_t milliseconds) {
    std::lock_guard guard(clockMutex);
    if (!virtualTime.active) return;
    virtualTime.tick += milliseconds;  // wraps, as the real tick count does
    // advance(250) adds 2,500,000 intervals.
    virtualTime.utc += milliseconds * kIntervalsPerMillisecond;
    virtualTime.elapsed += milliseconds;
    wakeVirtualWaiters();
}

bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t milliseconds,
             const std::function<bool()>& done) {
    // A wait that is already satisfied returns at once. The mode is chosen once here, so only a
    // virtual wait notices a later switch.
    if (done()) return true;
    if (isVirtual()) return waitVirtual(cv, lock, milliseconds, done);
    return waitReal(cv, lock, milliseconds, done);
}

}  // namespace platform::clock
