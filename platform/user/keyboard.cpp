/*
 * Reads key states from one of two snapshots: keyState reads the copy the calling thread's queue
 * took with its last removed input message, and asyncKeyState reads the window system's live state
 * under its lock.
 */
#include "platform/user/keyboard.h"

#include "platform/user/internal.h"

namespace platform::user {

using namespace detail;

namespace {

int16_t stateOf(const KeyboardState& keys, int vk) {
    if (vk < 0 || vk > 255) return 0;
    const uint8_t bits = keys.keys[vk];
    // Only bit 7 (down, moved to bit 15) and bit 0 (toggled) are kept; for example, 0x81 gives
    // 0x8001, which is negative as an int16_t.
    return static_cast<int16_t>(((bits & 0x80) ? 0x8000 : 0) | (bits & 0x01));
}

}  // namespace

int16_t keyState(int vk) { return stateOf(currentQueue().keys, vk); }

int16_t asyncKeyState(int vk) { return stateOf(currentKeyboard(), vk); }

namespace detail {

KeyboardState currentKeyboard() {
    auto lock = lockStore();
    return store().keys;
}

}  // namespace detail
}  // namespace platform::user
