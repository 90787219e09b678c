#pragma once
// The main window's place as the user setting "WinPosDashport" keeps it: one 32-bit value,
// top × 65536 + left of the window's outer rectangle.

#include <cstdint>

#include "platform/user/types.h"

inline constexpr const char* kWindowPositionValue = "WinPosDashport";

// top × 65536 + left, wrapping as 32-bit arithmetic does.
int32_t PackWindowPosition(POINT topLeft);
// left = the low 16 bits (unsigned), top = the high 16 bits (signed).
POINT UnpackWindowPosition(int32_t value);
// A restored point is used only when it lies on the desktop and is not (0, 0).
bool IsUsableWindowPosition(POINT topLeft, const RECT& desktop);
// The top-left corner that centres a window of `size` on `desktop`.
POINT CentredWindowPosition(SIZE size, const RECT& desktop);
