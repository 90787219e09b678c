#pragma once
// Lines as pixels. A segment from a to b of n = max(|dx|, |dy|) steps covers, for k in [0, n),
// the point k steps from a along the longer axis and k * (shorter distance) / n, rounded half
// up, along the other: every pixel up to b, b left out.

#include <cstdint>

#include "platform/gdi/detail/device_context.h"

namespace platform::gdi::detail {

struct DevicePoint {
    int64_t x = 0;
    int64_t y = 0;
};

// Draws the segment (surface pixels) with the pen. `styleStep` counts the pixels drawn so far
// in this figure, so that dashes run on across corners; it is advanced by n.
void drawSegment(const DeviceContext& dc, Raster& raster, const Pen& pen, DevicePoint a,
                 DevicePoint b, int64_t& styleStep);

}  // namespace platform::gdi::detail
