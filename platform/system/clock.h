#pragma once
// One clock for the tick count, the time of day and every timed wait. Real by default; a test
// or a scripted run switches it to virtual time, which moves only by advance().

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/system/files.h"

namespace platform::clock {

// A wait with this many milliseconds never times out (the Windows INFINITE).
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// Milliseconds; 32-bit, wraps after about 49.7 days.
uint32_t tickCount();
// UTC now as a FILETIME.
FileTime nowUtc();

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};
LocalTime localTime();

// Virtual time starts at the given tick count and UTC time (0: the real UTC time of the switch)
// and moves only by advance().
void useVirtual(uint32_t startTick = 1000, FileTime startUtc = 0);
void useReal();
bool isVirtual();
// Moves virtual time forward and wakes every wait so that it sees the new time.
void advance(uint32_t milliseconds);

// Waits until `done()` or until `milliseconds` of platform time have passed (no limit for
// kWaitForever); on virtual time, until advance() has reached the deadline. The caller holds
// `lock` on the mutex guarding `done`'s state; the waiter must be notified through `cv` when
// that state changes. Thread-safe. Returns done().
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
             uint32_t milliseconds, const std::function<bool()>& done);

}  // namespace platform::clock
