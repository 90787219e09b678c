// Device contexts: creation, state, clip and single pixels.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/pixel_copy.h"
#include "platform/gdi/detail/stock.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {
namespace detail {
namespace {

// Every DC starts with a brush, pen and font selected, so later drawing code can dereference them
// without checks.
std::shared_ptr<DeviceContext> newDC() {
    auto dc = std::make_shared<DeviceContext>();
    dc->brush = stockBrush(WHITE_BRUSH);
    dc->pen = stockPen(BLACK_PEN);
    dc->font = stockFont(DEFAULT_GUI_FONT);
    return dc;
}

}  // namespace

// Clears the bitmap's back-link only while it still points at this DC. A bitmap already selected
// elsewhere keeps its link.
DeviceContext::~DeviceContext() {
    if (bitmap && bitmap->selectedInto == this) bitmap->selectedInto = nullptr;
}

// A memory DC draws into its bitmap's surface. Any other DC draws into the window surface it was
// made over.
cairo_surface_t* DeviceContext::target() const {
    if (memory) return bitmap ? bitmap->surface.get() : nullptr;
    return windowSurface.get();
}

// `next` must not be null; it is dereferenced. The cached cairo context belongs to the old
// surface, so it is dropped first. The stock default bitmap never records an owner, so any number
// of DCs can hold it. Origin and clip reset to the whole new bitmap.
void DeviceContext::retarget(std::shared_ptr<Bitmap> next) {
    cairo_.reset();
    if (bitmap && bitmap->selectedInto == this) bitmap->selectedInto = nullptr;
    bitmap = std::move(next);
    if (!bitmap->stock) bitmap->selectedInto = this;
    origin = {};
    clip = {0, 0, bitmap->width(), bitmap->height()};
}

// Made lazily on the current target, and null when there is none. Antialiasing is off so drawing
// sets whole pixels.
cairo_t* DeviceContext::cairo() {
    if (!cairo_ && target()) {
        cairo_.reset(cairo_create(target()));
        cairo_set_antialias(cairo_.get(), CAIRO_ANTIALIAS_NONE);
    }
    return cairo_.get();
}

// Example: origin (100, 50) and rect (-200, 0, 10, 10) give device (-100, 50, 110, 60). That
// rectangle is clamped and then cut to the clip.
RECT DeviceContext::deviceArea(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    return intersectRect(
        clampedRect(left + origin.x, top + origin.y, right + origin.x, bottom + origin.y), clip);
}

// Half-open: the right and bottom edges are outside.
bool DeviceContext::inClip(int64_t deviceX, int64_t deviceY) const {
    return deviceX >= clip.left && deviceX < clip.right && deviceY >= clip.top &&
           deviceY < clip.bottom;
}

// A solid brush takes raster.fill. A pattern computes its starting column once, then steps column
// by column, wrapping to 0 at the pattern width. If wrapIndex gives 5 for an 8-wide pattern, a row
// reads columns 5, 6, 7, 0, 1 and so on.
void DeviceContext::fillDevice(Raster& raster, const RECT& area, const Brush& with) const {
    if (isRectEmpty(area) || with.style == Brush::Style::Null) return;
    if (with.style == Brush::Style::Solid) return raster.fill(area, with.color);
    const int64_t anchorX = int64_t{origin.x} + brushOrigin.x;
    const int64_t anchorY = int64_t{origin.y} + brushOrigin.y;
    const resources::Bitmap& pattern = with.pattern;
    const int firstColumn = wrapIndex(area.left - anchorX, pattern.width);
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* row =
            &pattern.pixels[static_cast<size_t>(wrapIndex(y - anchorY, pattern.height)) *
                            pattern.width];
        int column = firstColumn;
        for (int x = area.left; x < area.right; ++x) {
            raster.put(x, y, row[column] & 0xFFFFFF);
            if (++column == pattern.width) column = 0;
        }
    }
}

std::shared_ptr<DeviceContext> findDC(HDC dc) { return find<DeviceContext>(dc); }

// Created once on first call, entered in the handle table and marked stock, so retarget never
// records it as selected.
std::shared_ptr<Bitmap> defaultBitmap() {
    static const std::shared_ptr<Bitmap> bitmap = [] {
        auto made = std::make_shared<Bitmap>();
        made->surface = newImage(1, 1);
        made->stock = true;
        enter(made);
        return made;
    }();
    return bitmap;
}

}  // namespace detail

HDC createSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip) {
    // Rejects surfaces this code cannot draw into before any DC is made.
    if (!detail::isDrawableSurface(surface)) return nullptr;
    auto dc = detail::newDC();
    // Takes a reference of its own, so the caller's reference can be dropped independently.
    dc->windowSurface.reset(cairo_surface_reference(surface));
    dc->origin = origin;
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface)};
    // The clip is in surface pixels and is cut to the surface bounds, so no drawing reaches past
    // the surface.
    dc->clip = intersectRect(clip, bounds);
    return detail::enterAs<HDC>(std::move(dc));
}

void releaseSurfaceDC(HDC dc) { deleteDC(dc); }

HDC createCompatibleDC(HDC reference) {
    // Only the liveness of a non-null reference is checked; the new DC shares nothing with it.
    if (reference && !detail::findDC(reference)) return nullptr;
    auto dc = detail::newDC();
    dc->memory = true;
    // Starts on the 1 x 1 default bitmap, so target() is non-null from the start.
    dc->retarget(detail::defaultBitmap());
    return detail::enterAs<HDC>(std::move(dc));
}

// The lookup comes first, so a live handle of another kind, such as a bitmap, returns false and is
// not removed.
bool deleteDC(HDC dc) { return detail::findDC(dc) && detail::remove(dc); }

void DCDeleter::operator()(HDC dc) const { deleteDC(dc); }

COLORREF setTextColor(HDC dc, COLORREF color) {
    auto context = detail::findDC(dc);
    if (!context) return CLR_INVALID;
    // Only the 24 colour bits are kept. The previous value is returned.
    return std::exchange(context->textColor, color & 0xFFFFFF);
}

COLORREF getTextColor(HDC dc) {
    auto context = detail::findDC(dc);
    return context ? context->textColor : CLR_INVALID;
}

COLORREF setBkColor(HDC dc, COLORREF color) {
    auto context = detail::findDC(dc);
    if (!context) return CLR_INVALID;
    return std::exchange(context->bkColor, color & 0xFFFFFF);
}

COLORREF getBkColor(HDC dc) {
    auto context = detail::findDC(dc);
    return context ? context->bkColor : CLR_INVALID;
}

int setBkMode(HDC dc, int mode) {
    auto context = detail::findDC(dc);
    // Any mode other than TRANSPARENT or OPAQUE fails and leaves the DC unchanged.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(context->bkMode, mode);
}

int getBkMode(HDC dc) {
    auto context = detail::findDC(dc);
    return context ? context->bkMode : 0;
}

bool setBrushOrigin(HDC dc, int x, int y, POINT* previous) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    // The old origin is reported before it is overwritten.
    if (previous) *previous = context->brushOrigin;
    context->brushOrigin = {x, y};
    return true;
}

bool intersectClipRect(HDC dc, const RECT& rect) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    // deviceArea already intersects with the current clip, so the clip can only shrink. Example:
    // clip (0, 0, 100, 100), origin (10, 10) and rect (0, 0, 50, 200) give (10, 10, 60, 100).
    context->clip = context->deviceArea(rect);
    return true;
}

bool getClipBox(HDC dc, RECT& box) {
    box = {};
    auto context = detail::findDC(dc);
    if (!context || !context->target() || isRectEmpty(context->clip)) return false;
    // Converted back to logical coordinates by subtracting the origin.
    box = rectRelativeTo(context->clip, context->origin);
    return true;
}

COLORREF getPixel(HDC dc, int x, int y) {
    auto context = detail::findDC(dc);
    if (!context || !context->target()) return CLR_INVALID;
    // The 64-bit sum cannot overflow. inClip then confines it to the clip, which lies inside the
    // surface, so the int casts below keep the value.
    const int64_t deviceX = int64_t{x} + context->origin.x;
    const int64_t deviceY = int64_t{y} + context->origin.y;
    if (!context->inClip(deviceX, deviceY)) return CLR_INVALID;
    detail::Raster raster(context->target());
    return detail::colorOf(raster.rgb(static_cast<int>(deviceX), static_cast<int>(deviceY)));
}

COLORREF setPixel(HDC dc, int x, int y, COLORREF color) {
    auto context = detail::findDC(dc);
    if (!context || !context->target()) return CLR_INVALID;
    const int64_t deviceX = int64_t{x} + context->origin.x;
    const int64_t deviceY = int64_t{y} + context->origin.y;
    if (!context->inClip(deviceX, deviceY)) return CLR_INVALID;
    detail::Raster raster(context->target());
    raster.put(static_cast<int>(deviceX), static_cast<int>(deviceY), detail::pixelOf(color));
    // Returns the requested colour masked to 24 bits, not a value read back from the surface.
    return color & 0xFFFFFF;
}

}  // namespace platform::gdi
