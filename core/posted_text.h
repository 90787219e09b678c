#pragma once
// A text that travels in a posted window message: the sender makes a heap copy and puts it in
// a message parameter, the receiver takes it back and owns it from then on.

#include <memory>
#include <string>
#include <string_view>

#include "platform/user/types.h"

// The parameter for a copy of `text`; the receiver must take it with TakePostedText.
inline WPARAM MakePostedText(std::string_view text) {
    return reinterpret_cast<WPARAM>(std::make_unique<std::string>(text).release());
}

// The text that a message parameter carries; empty when it carries none. Owned from now on, so
// it is freed when the result goes.
inline std::unique_ptr<std::string> TakePostedText(WPARAM parameter) {
    return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(parameter));
}
