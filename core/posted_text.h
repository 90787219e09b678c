#pragma once
// A text that travels in a posted window message: the sender makes a copy and puts it in a
// message parameter, the receiver takes it back and owns it from then on.

#include <memory>
#include <string>
#include <string_view>

#include "platform/user/message_text.h"
#include "platform/user/types.h"

// The parameter for a copy of `text`; the receiver must take it with TakePostedText.
inline WPARAM MakePostedText(std::string_view text) {
    return static_cast<WPARAM>(platform::user::makeMessageText(text));
}

// The text that a message parameter carries; null when it carries none. Owned from now on, so
// it is freed when the result goes.
inline std::unique_ptr<std::string> TakePostedText(uintptr_t parameter) {
    return platform::user::takeMessageText(parameter);
}
