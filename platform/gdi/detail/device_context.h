#pragma once
// A device context: a target surface (a window's raster or the selected bitmap), the mapping of
// logical coordinates onto it, the clip, the selected objects and the drawing state.

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/gdi/detail/objects.h"

namespace platform::gdi::detail {

struct DeviceContext final : Object {
    static constexpr Kind kKind = Kind::DeviceContext;
    DeviceContext() : Object(kKind) {}
    ~DeviceContext() override;

    bool memory = false;
    SurfacePtr windowSurface;        // a window DC's raster
    std::shared_ptr<Bitmap> bitmap;  // a memory DC's bitmap
    POINT origin{};
    RECT clip{};  // surface pixels, inside the surface

    std::shared_ptr<Brush> brush;
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Font> font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT brushOrigin{};
    POINT position{};

    // Null for a memory DC without a bitmap of its own.
    cairo_surface_t* target() const;
    // Switches a memory DC to draw into `next` (may be the 1 x 1 default bitmap).
    void retarget(std::shared_ptr<Bitmap> next);
    // A cairo context on the target for text, made on first use.
    cairo_t* cairo();

    // Logical coordinates to surface pixels, clipped; empty when nothing is left. 64-bit on the
    // way, so that no coordinate overflows.
    RECT deviceArea(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
    RECT deviceArea(const RECT& rect) const {
        return deviceArea(rect.left, rect.top, rect.right, rect.bottom);
    }
    bool inClip(int64_t deviceX, int64_t deviceY) const;

    // Fills surface pixels (already clipped) with the brush, anchored at the brush origin.
    void fillDevice(Raster& raster, const RECT& area, const Brush& brush) const;

private:
    CairoPtr cairo_;
};

std::shared_ptr<DeviceContext> findDC(HDC dc);
// The 1 x 1 bitmap that a new memory DC holds (never deleted).
std::shared_ptr<Bitmap> defaultBitmap();

}  // namespace platform::gdi::detail
