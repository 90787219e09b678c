#pragma once
// Index arithmetic shared by stretched copies, icons and pattern brushes.

#include <cstdint>

namespace platform::gdi::detail {

// The source index for destination index i of a span of `destSize` taken from `sourceSize`.
constexpr int64_t nearestSource(int64_t i, int64_t sourceSize, int64_t destSize) {
    return i * sourceSize / destSize;
}

// `value` wrapped into [0, size), also for negative values: patterns repeat both ways.
constexpr int wrapIndex(int64_t value, int size) {
    const int64_t rest = value % size;
    return static_cast<int>(rest < 0 ? rest + size : rest);
}

}  // namespace platform::gdi::detail
