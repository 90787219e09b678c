/*
 * Gives Raster its pixel access over cairo image memory, along with helpers for clamping
 * rectangles and making images. A Raster flushes cairo before taking the data pointer. It reads
 * and writes 32-bit words row by row through the stride. It marks the surface dirty when destroyed
 * only if put, blend or fill wrote something. ARGB32 pixels are premultiplied, so reads divide by
 * alpha and blends composite with alpha. RGB24 is treated as opaque.
 */
#include "platform/gdi/detail/raster.h"

#include <algorithm>

namespace platform::gdi::detail {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

uint32_t channel(uint32_t word, int shift) { return (word >> shift) & 0xFF; }

LONG clamped(int64_t value) {
    // A value of 5,000,000,000 becomes INT32_MAX.
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

RECT clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {clamped(left), clamped(top), clamped(right), clamped(bottom)};
}

bool isDrawableSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    // Only these two formats share the 32-bit word layout that Raster reads.
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

SurfacePtr newImage(int width, int height) {
    // Cairo clears new images: zero is black in RGB24.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

Raster::Raster(cairo_surface_t* surface)
    : surface_(surface),
      data_(nullptr),
      stride_(cairo_image_surface_get_stride(surface)),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)),
      premultiplied_(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
    // Flushing first makes pending cairo drawing land in memory before the pointer is used.
    cairo_surface_flush(surface_);
    data_ = cairo_image_surface_get_data(surface_);
}

Raster::~Raster() {
    if (written_) cairo_surface_mark_dirty(surface_);
}

uint32_t Raster::rgb(int x, int y) const {
    uint32_t word = row(y)[x];
    uint32_t alpha = word >> 24;
    // Un-premultiplying alpha 128 with channel 64 gives (64 * 255 + 64) / 128 = 128.
    if (!premultiplied_ || alpha == 0xFF) return word & 0xFFFFFF;
    if (alpha == 0) return 0;
    uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        uint32_t value = (channel(word, shift) * 255 + alpha / 2) / alpha;
        // The clamp handles channels larger than alpha, which would otherwise pass 255.
        result |= std::min<uint32_t>(value, 255) << shift;
    }
    return result;
}

void Raster::put(int x, int y, uint32_t rgb) {
    // Writing alpha 0xFF is valid for both formats.
    row(y)[x] = kOpaque | rgb;
    written_ = true;
}

void Raster::blend(int x, int y, uint32_t argb) {
    uint32_t alpha = argb >> 24;
    if (alpha == 0) return;
    if (alpha == 0xFF) return put(x, y, argb & 0xFFFFFF);
    uint32_t& target = row(y)[x];
    uint32_t keep = 255 - alpha;
    // An RGB24 target counts as opaque.
    uint32_t targetAlpha = premultiplied_ ? target >> 24 : 0xFF;
    uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        // Alpha 128 of 255 over black gives (255 * 128 + 127) / 255 = 128. On an opaque target the
        // result alpha is 128 + 127 = 255.
        uint32_t source = (channel(argb, shift) * alpha + 127) / 255;
        result |= (source + (channel(target, shift) * keep + 127) / 255) << shift;
    }
    uint32_t resultAlpha = premultiplied_ ? alpha + (targetAlpha * keep + 127) / 255 : 0xFF;
    target = (resultAlpha << 24) | result;
    written_ = true;
}

void Raster::fill(const RECT& area, uint32_t rgb) {
    for (int y = area.top; y < area.bottom; ++y) {
        // No bounds are checked here, and an area whose top is not above its bottom writes
        // nothing.
        std::fill(row(y) + area.left, row(y) + area.right, kOpaque | rgb);
    }
    written_ = true;
}

}  // namespace platform::gdi::detail
