#pragma once
// Inside the window system: the registered classes as windows hold them.

#include <memory>
#include <string_view>

#include "platform/user/window_class.h"

namespace platform::user::detail {

struct ClassEntry {
    WindowClass windowClass;
    ATOM atom = 0;
};

// The registered class of that name; null when there is none.
std::shared_ptr<const ClassEntry> findClass(std::string_view className);

}  // namespace platform::user::detail
