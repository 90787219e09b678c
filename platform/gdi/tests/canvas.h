#pragma once
// A white raster with a DC over it, read back pixel by pixel straight from the surface.

#include <cairo.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform::gdi::testing {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

class Canvas {
public:
    // The DC's origin and clip are in surface pixels; the whole surface by default.
    Canvas(int width, int height, POINT origin = {}, const RECT* clip = nullptr)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        cairo_t* cairo = cairo_create(surface_);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        dc_ = createSurfaceDC(surface_, origin, clip ? *clip : RECT{0, 0, width, height});
    }
    ~Canvas() {
        releaseSurfaceDC(dc_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    // Surface pixel, whatever the DC's origin and clip.
    COLORREF at(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
        EXPECT_EQ(word >> 24, 0xFFu) << "pixel " << x << "," << y << " is not opaque";
        return RGB(static_cast<BYTE>(word >> 16), static_cast<BYTE>(word >> 8),
                   static_cast<BYTE>(word));
    }

    // The bounding box of the pixels that are not `background`; empty when there are none.
    RECT inkBox(COLORREF background = kWhite) const {
        RECT box{width(), height(), 0, 0};
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if (at(x, y) == background) continue;
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                       std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
        return isRectEmpty(box) ? RECT{} : box;
    }

    // Every colour on the canvas other than the background.
    std::vector<COLORREF> inkColours(COLORREF background = kWhite) const {
        std::vector<COLORREF> colours;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                COLORREF colour = at(x, y);
                if (colour != background &&
                    std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                    colours.push_back(colour);
                }
            }
        }
        return colours;
    }

private:
    cairo_surface_t* surface_;
    HDC dc_ = nullptr;
};

// A bitmap from rows of colours.
inline UniqueBitmap makeBitmap(std::initializer_list<std::initializer_list<COLORREF>> rows) {
    resources::Bitmap picture;
    picture.height = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        picture.width = static_cast<int>(row.size());
        for (COLORREF colour : row) {
            picture.pixels.push_back(0xFF000000 | GetRValue(colour) << 16 | GetGValue(colour) << 8 |
                                     GetBValue(colour));
        }
    }
    return UniqueBitmap(createBitmap(picture));
}

// A memory DC with the bitmap selected.
class BitmapDC {
public:
    explicit BitmapDC(HBITMAP bitmap) : dc_(createCompatibleDC(nullptr)) {
        EXPECT_NE(selectObject(dc_.get(), bitmap), nullptr);
    }
    HDC get() const { return dc_.get(); }

private:
    UniqueDC dc_;
};

}  // namespace platform::gdi::testing
