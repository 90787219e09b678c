#pragma once
// Pens: what draws lines and the outlines of rectangles.

#include "platform/gdi/types.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;        // 18 on, 6 off
constexpr int PS_DOT = 2;         // 3 on, 3 off
constexpr int PS_DASHDOT = 3;     // 9 on, 6 off, 3 on, 6 off
constexpr int PS_DASHDOTDOT = 4;  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

namespace platform::gdi {

// Every pixel of a wide line paints a square of the width: wider pens would cost far more than
// they could be worth.
constexpr int kMaxPenWidth = 255;

// Width 0 means 1 pixel. The dash styles apply to 1-pixel pens; wider pens draw solid. A wider
// pen puts a width x width square on every pixel of a line and draws a rectangle's outline
// inside the rectangle. Null for an unknown style or a width outside 0 to kMaxPenWidth.
HPEN createPen(int style, int width, COLORREF color);

}  // namespace platform::gdi
