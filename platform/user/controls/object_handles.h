#pragma once
// Inside the window system: handles of menus and accelerator tables. They take odd numbers
// and windows even ones, so that no handle of one kind ever names an object of another.

#include <cstdint>

namespace platform::user::detail {

uintptr_t newObjectHandle();

}  // namespace platform::user::detail
