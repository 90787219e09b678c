#pragma once
// Brushes: what fills areas.

#include "platform/gdi/types.h"

namespace platform::gdi {

HBRUSH createSolidBrush(COLORREF color);
// The brush keeps a copy of the bitmap's pixels, so the bitmap may go (or change) afterwards.
// The pattern repeats from the DC's brush origin. Null for a dead bitmap.
HBRUSH createPatternBrush(HBITMAP bitmap);

}  // namespace platform::gdi
