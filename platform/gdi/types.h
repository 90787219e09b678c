#pragma once
// The drawing vocabulary shared by the window system and the component: integer geometry,
// colours and drawing handles with the Windows names, layouts and meanings. Rectangles are
// half-open: (left, top, right, bottom) covers x in [left, right) and y in [top, bottom).

#include <algorithm>
#include <cstdint>
#include <initializer_list>

using BYTE = uint8_t;
using WORD = uint16_t;
using LONG = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;

// 0x00BBGGRR.
using COLORREF = DWORD;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color & 0xFF); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>((color >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>((color >> 16) & 0xFF); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Handles: small numbers wearing distinct pointer types, so that they do not mix with each
// other or with integers. Any drawing-object handle converts to HGDIOBJ, as on Windows.
struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = void*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HICON__;
using HICON = HICON__*;

namespace platform::gdi {

// Coordinates that windows and views may take. Sums of a few of them (a child's place in its
// parents, a point in a window) stay far inside 32 bits.
constexpr LONG kMinCoordinate = -0x8000000;
constexpr LONG kMaxCoordinate = 0x7FFFFFF;
constexpr bool fitsCoordinates(const RECT& rect) {
    for (LONG value : {rect.left, rect.top, rect.right, rect.bottom}) {
        if (value < kMinCoordinate || value > kMaxCoordinate) return false;
    }
    return true;
}

// Geometry arithmetic saturates at the ends of 32 bits instead of wrapping, whatever the
// values: a rectangle that came from outside never turns into a wrapped one.
constexpr LONG saturate(int64_t value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
constexpr LONG addCoordinates(LONG a, LONG b) { return saturate(int64_t{a} + b); }
constexpr LONG subtractCoordinates(LONG a, LONG b) { return saturate(int64_t{a} - b); }
constexpr POINT offsetPoint(POINT point, LONG dx, LONG dy) {
    return {addCoordinates(point.x, dx), addCoordinates(point.y, dy)};
}
// The distance between two values, at most INT32_MAX.
constexpr LONG coordinateDistance(LONG a, LONG b) {
    const int64_t difference = int64_t{a} - b;
    return saturate(difference < 0 ? -difference : difference);
}

constexpr LONG rectWidth(const RECT& rect) { return subtractCoordinates(rect.right, rect.left); }
constexpr LONG rectHeight(const RECT& rect) { return subtractCoordinates(rect.bottom, rect.top); }
constexpr bool isRectEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}
constexpr bool ptInRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}
constexpr RECT offsetRect(RECT rect, LONG dx, LONG dy) {
    return {addCoordinates(rect.left, dx), addCoordinates(rect.top, dy),
            addCoordinates(rect.right, dx), addCoordinates(rect.bottom, dy)};
}
constexpr RECT inflateRect(RECT rect, LONG dx, LONG dy) {
    return {subtractCoordinates(rect.left, dx), subtractCoordinates(rect.top, dy),
            addCoordinates(rect.right, dx), addCoordinates(rect.bottom, dy)};
}
// The same rectangle seen from `origin`, which becomes (0, 0).
constexpr RECT rectRelativeTo(RECT rect, POINT origin) {
    return {subtractCoordinates(rect.left, origin.x), subtractCoordinates(rect.top, origin.y),
            subtractCoordinates(rect.right, origin.x), subtractCoordinates(rect.bottom, origin.y)};
}
// The rectangle of the given size at `origin`.
constexpr RECT rectAt(POINT origin, LONG width, LONG height) {
    return {origin.x, origin.y, addCoordinates(origin.x, width), addCoordinates(origin.y, height)};
}
// The common part; an empty rectangle (0, 0, 0, 0) when there is none.
constexpr RECT intersectRect(const RECT& a, const RECT& b) {
    const RECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return isRectEmpty(common) ? RECT{} : common;
}
// The smallest rectangle holding both; an empty one does not count.
constexpr RECT unionRect(const RECT& a, const RECT& b) {
    if (isRectEmpty(a)) return isRectEmpty(b) ? RECT{} : b;
    if (isRectEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace platform::gdi
