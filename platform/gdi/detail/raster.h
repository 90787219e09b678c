#pragma once
// Direct access to the pixels of cairo image surfaces (ARGB32, premultiplied, or RGB24). Shapes
// and copies are done here pixel by pixel, so that every rule about which pixel is covered is
// ours and exact; cairo draws only text.

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/types.h"

namespace platform::gdi::detail {

// Inside the layer, a colour is a 0x00RRGGBB word, the layout of an opaque image pixel.
constexpr uint32_t pixelOf(COLORREF color) {
    return (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) |
           GetBValue(color);
}
constexpr COLORREF colorOf(uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct CairoDeleter {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A rectangle from 64-bit edges, each held to the 32-bit range.
RECT clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom);

bool isDrawableSurface(cairo_surface_t* surface);
// A black RGB24 image; null when cairo cannot make it.
SurfacePtr newImage(int width, int height);

// Flushes the surface first and, if anything was written, marks it dirty at the end.
class Raster {
public:
    explicit Raster(cairo_surface_t* surface);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    RECT bounds() const { return {0, 0, width_, height_}; }

    // Callers keep x and y inside the surface.
    uint32_t rgb(int x, int y) const;
    void put(int x, int y, uint32_t rgb);
    // A 0xAARRGGBB (not premultiplied) colour over the pixel.
    void blend(int x, int y, uint32_t argb);
    // `area` must lie inside the surface.
    void fill(const RECT& area, uint32_t rgb);

private:
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_);
    }

    cairo_surface_t* surface_;
    unsigned char* data_;
    int stride_;
    int width_;
    int height_;
    bool premultiplied_;
    bool written_ = false;
};

}  // namespace platform::gdi::detail
