/*
 * Hands out handles from one atomic counter that starts at an odd value and steps by two.
 */
#include "platform/user/controls/object_handles.h"

#include <atomic>

namespace platform::user::detail {

uintptr_t newObjectHandle() {
    static std::atomic<uintptr_t> next{0x20001};
    return next.fetch_add(2);
}

}  // namespace platform::user::detail
