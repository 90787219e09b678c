/*
 * Packs the window's top-left corner into one 32-bit value and unpacks it again, tests a restored
 * corner against the desktop, and computes the corner that centres a window.
 */
#include "core/window_position.h"

#include "platform/gdi/types.h"

int32_t PackWindowPosition(POINT topLeft) {
    const uint32_t packed =
        static_cast<uint32_t>(topLeft.y) * 65536u + static_cast<uint32_t>(topLeft.x);
    return static_cast<int32_t>(packed);
}

POINT UnpackWindowPosition(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<int>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

bool IsUsableWindowPosition(POINT topLeft, const RECT& desktop) {
    if (topLeft.x == 0 && topLeft.y == 0) return false;
    return platform::gdi::ptInRect(desktop, topLeft);
}

POINT CentredWindowPosition(SIZE size, const RECT& desktop) {
    return {desktop.left + (desktop.right - desktop.left - size.cx) / 2,
            desktop.top + (desktop.bottom - desktop.top - size.cy) / 2};
}
