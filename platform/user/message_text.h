#pragma once
// A text that travels in a posted message: the sender makes a copy and puts its handle in a
// message parameter; the receiver takes the copy back and owns it from then on. Handles are
// checked against the texts still in flight, so a parameter that carries no text (or one taken
// already) yields nothing instead of a stray pointer. Texts of messages that are never received
// stay until the process ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::user {

// A new handle, never 0, for a copy of `text`.
uintptr_t makeMessageText(std::string_view text);
// The text behind a handle, taken out of flight; null when the handle carries none.
std::unique_ptr<std::string> takeMessageText(uintptr_t handle);
// Whether a handle carries a text still in flight, without taking it.
bool isMessageText(uintptr_t handle);

}  // namespace platform::user
