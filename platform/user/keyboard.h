#pragma once
// Keyboard state. keyState tells what the keys were when the input message now being handled
// was made (the high bit, a negative value, when down; bit 0 when toggled), so that a handler
// sees Ctrl as it was held with its key; asyncKeyState tells what they are right now.

#include <cstdint>

#include "platform/user/keys.h"

namespace platform::user {

int16_t keyState(int vk);
int16_t asyncKeyState(int vk);

}  // namespace platform::user
