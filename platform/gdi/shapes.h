#pragma once
// Filled and outlined rectangles, lines and focus rectangles, all in logical coordinates and
// pixel-exact: a rectangle (l, t, r, b) covers x in [l, r) and y in [t, b).

#include <span>

#include "platform/gdi/types.h"

namespace platform::gdi {

// Fills the rectangle with the brush (not the selected one). Nothing for an empty rectangle.
bool fillRect(HDC dc, const RECT& rect, HBRUSH brush);
// A 1-pixel border on the outermost pixels of the rectangle, painted with the brush.
bool frameRect(HDC dc, const RECT& rect, HBRUSH brush);
// Outline with the selected pen on the outermost pixels, inside filled with the selected
// brush. With the null pen only [left, right - 1) x [top, bottom - 1) is filled, as on Windows.
bool rectangle(HDC dc, int left, int top, int right, int bottom);

// Lines with the selected pen draw every pixel of their segments except the very last point.
bool moveTo(HDC dc, int x, int y, POINT* previous = nullptr);
bool lineTo(HDC dc, int x, int y);  // from the current position, which moves to (x, y)
bool polyline(HDC dc, std::span<const POINT> points);  // leaves the current position alone

// Inverts every other pixel of the rectangle's 1-pixel border (those whose x + y is even), so
// that drawing it again removes it.
bool drawFocusRect(HDC dc, const RECT& rect);

}  // namespace platform::gdi
