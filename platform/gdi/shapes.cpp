// Rectangles, lines and focus rectangles.
#include "platform/gdi/shapes.h"

#include <utility>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/line_raster.h"
#include "platform/gdi/pen.h"

namespace platform::gdi {
namespace {

using detail::DeviceContext;
using detail::DevicePoint;

// Draws rectangles, lines and focus rectangles by adding the DC's origin to logical coordinates
// and painting through a detail::Raster over the DC's target. Filled areas go through deviceArea,
// then fillDevice with a brush or a plain colour fill. Outlines of solid or wide pens are painted
// as four border strips, while dashed 1-pixel pens walk the outline with drawSegment, sharing one
// styleStep counter across all segments of a path. Each entry point fails only for a dead DC or
// brush, and succeeds without drawing when the DC has no target.
DevicePoint toDevice(const DeviceContext& dc, int64_t x, int64_t y) {
    return {x + dc.origin.x, y + dc.origin.y};
}

void fillLogical(DeviceContext& dc, detail::Raster& raster, int64_t left, int64_t top,
                 int64_t right, int64_t bottom, const detail::Brush& brush) {
    dc.fillDevice(raster, dc.deviceArea(left, top, right, bottom), brush);
}

void fillLogical(DeviceContext& dc, detail::Raster& raster, int64_t left, int64_t top,
                 int64_t right, int64_t bottom, uint32_t color) {
    raster.fill(dc.deviceArea(left, top, right, bottom), color);
}

// A border `width` pixels thick on the outermost pixels of the rectangle; `paint` is a brush
// or a colour.
template <class Paint>
void fillBorder(DeviceContext& dc, detail::Raster& raster, const RECT& r, int64_t width,
                const Paint& paint) {
    // The top and bottom strips span the full width and the side strips run only between them, so
    // no corner is painted twice. For (0, 0, 10, 6) and width 2: rows 0-1 and 4-5 cover x 0-9, and
    // columns 0-1 and 8-9 cover rows 2-3.
    fillLogical(dc, raster, r.left, r.top, r.right, r.top + width, paint);
    fillLogical(dc, raster, r.left, r.bottom - width, r.right, r.bottom, paint);
    fillLogical(dc, raster, r.left, r.top + width, r.left + width, r.bottom - width, paint);
    fillLogical(dc, raster, r.right - width, r.top + width, r.right, r.bottom - width, paint);
}

void drawPath(DeviceContext& dc, std::span<const POINT> points) {
    // A path needs at least two points to make a segment.
    if (points.size() < 2 || !dc.target()) return;
    detail::Raster raster(dc.target());
    int64_t styleStep = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        detail::drawSegment(dc, raster, *dc.pen, toDevice(dc, points[i - 1].x, points[i - 1].y),
                            toDevice(dc, points[i].x, points[i].y), styleStep);
    }
}

bool isSolid(const detail::Pen& pen) {
    // Wide pens draw solid whatever their style, and PS_INSIDEFRAME counts as solid, so these take
    // the border-strip path. rectangle tests for PS_NULL before it calls this.
    return pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME || pen.width > 1;
}

}  // namespace

bool fillRect(HDC dc, const RECT& rect, HBRUSH brush) {
    auto context = detail::findDC(dc);
    auto found = detail::find<detail::Brush>(brush);
    if (!context || !found) return false;
    // A DC with no target gives success without drawing.
    if (!context->target()) return true;
    detail::Raster raster(context->target());
    context->fillDevice(raster, context->deviceArea(rect), *found);
    return true;
}

bool frameRect(HDC dc, const RECT& rect, HBRUSH brush) {
    auto context = detail::findDC(dc);
    auto found = detail::find<detail::Brush>(brush);
    if (!context || !found) return false;
    // An empty rectangle draws nothing but still succeeds.
    if (!context->target() || isRectEmpty(rect)) return true;
    detail::Raster raster(context->target());
    fillBorder(*context, raster, rect, 1, *found);
    return true;
}

bool rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    if (!context->target()) return true;
    // Swapping the corners lets (10, 10, 0, 0) draw like (0, 0, 10, 10).
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const RECT r{left, top, right, bottom};
    const detail::Pen& pen = *context->pen;
    const detail::Brush& brush = *context->brush;
    if (!pen.draws()) {
        detail::Raster raster(context->target());
        // The null-pen fill loses one pixel on the right and bottom, so (0, 0, 4, 4) fills x 0-2
        // and y 0-2. The 64-bit subtraction keeps right - 1 from overflowing.
        fillLogical(*context, raster, left, top, int64_t{right} - 1, int64_t{bottom} - 1, brush);
        return true;
    }
    const int64_t width = pen.width;
    {
        detail::Raster raster(context->target());
        // The brush fills only inside the pen's band. For (0, 0, 10, 10) and width 2 that is [2,
        // 8) x [2, 8), and a solid pen then paints the 2-pixel band. The block ends this Raster
        // before drawPath opens its own Raster on the same target.
        fillLogical(*context, raster, left + width, top + width, right - width, bottom - width,
                    brush);
        if (isSolid(pen)) fillBorder(*context, raster, r, width, pen.color);
    }
    if (!isSolid(pen) && !isRectEmpty(r)) {
        // The corners are the outermost pixels, right - 1 and bottom - 1. Closing back at (left,
        // top) is safe because a line skips its last point, so the starting corner is drawn only
        // once.
        const POINT outline[] = {{left, top},
                                 {right - 1, top},
                                 {right - 1, bottom - 1},
                                 {left, bottom - 1},
                                 {left, top}};
        drawPath(*context, outline);
    }
    return true;
}

bool moveTo(HDC dc, int x, int y, POINT* previous) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    // The old position is reported before it is overwritten.
    if (previous) *previous = context->position;
    context->position = {x, y};
    return true;
}

bool lineTo(HDC dc, int x, int y) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    const POINT segment[] = {context->position, {x, y}};
    // The segment runs from the old position; afterwards the position moves to the end point
    // whether or not anything was drawn.
    drawPath(*context, segment);
    context->position = {x, y};
    return true;
}

bool polyline(HDC dc, std::span<const POINT> points) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    drawPath(*context, points);
    return true;
}

// Rejects only a dead DC; with no target or an empty rectangle nothing is inverted and the call
// still succeeds.
bool drawFocusRect(HDC dc, const RECT& rect) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    if (!context->target() || isRectEmpty(rect)) return true;
    detail::Raster raster(context->target());
    const POINT origin = context->origin;
    auto invertDotted = [&](const RECT& strip) {
        const RECT area = context->deviceArea(strip);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                // Parity uses logical coordinates (device minus origin), so the dots fall on the
                // same pixels whatever the origin, and a second call inverts them back. Logical
                // (3, 5) sums to 8 and is inverted. A negative odd sum gives -1 here, which != 0
                // also skips.
                if ((int64_t{x} - origin.x + y - origin.y) % 2 != 0) continue;
                // Only the 24 colour bits are inverted; the top byte is cleared.
                raster.put(x, y, ~raster.rgb(x, y) & 0xFFFFFF);
            }
        }
    };
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    invertDotted({l, t, r, t + 1});
    // The bottom row is skipped when it is the top row, so a 1-pixel-high rectangle is not
    // inverted twice, which would undo it. The side columns leave out the top and bottom rows for
    // the same reason.
    if (b - 1 > t) invertDotted({l, b - 1, r, b});
    invertDotted({l, t + 1, l + 1, b - 1});
    if (r - 1 > l) invertDotted({r - 1, t + 1, r, b - 1});
    return true;
}

}  // namespace platform::gdi
