/*
 * Declares the objects that drawing handles name. Each type passes its kKind constant to Object,
 * and find<T> compares the stored kind with that constant before casting. Brush, Pen, Font, Bitmap
 * and Icon hold the state that the raster and text code read. Font owns its Pango description
 * through a deleter that frees it.
 */
#pragma once
// What the drawing handles name.

#include <pango/pango.h>

#include <optional>

#include "platform/gdi/detail/object_table.h"
#include "platform/gdi/detail/raster.h"
#include "platform/resources/resources.h"

namespace platform::gdi::detail {

struct DeviceContext;

struct Brush final : Object {
    static constexpr Kind kKind = Kind::Brush;
    Brush() : Object(kKind) {}

    enum class Style { Solid, Pattern, Null };
    Style style = Style::Solid;
    uint32_t color = 0;
    resources::Bitmap pattern;  // opaque pixels

    // The colour at (dx, dy) from the brush origin; nothing for the null brush.
    std::optional<uint32_t> pixelAt(int64_t dx, int64_t dy) const;
};

struct Pen final : Object {
    static constexpr Kind kKind = Kind::Pen;
    Pen() : Object(kKind) {}

    int style = 0;  // PS_*
    int width = 1;
    uint32_t color = 0;

    bool draws() const;
};

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};

struct Font final : Object {
    static constexpr Kind kKind = Kind::Font;
    Font() : Object(kKind) {}

    // Freed with pango_font_description_free when the Font is destroyed.
    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> description;
    int emHeight = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct Bitmap final : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap() : Object(kKind) {}

    SurfacePtr surface;  // RGB24
    // This is a raw pointer, so it does not keep the device context alive.
    DeviceContext* selectedInto = nullptr;

    // The size is read from the cairo surface each time rather than stored, so it follows
    // whichever surface is held.
    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
};

struct Icon final : Object {
    static constexpr Kind kKind = Kind::Icon;
    Icon() : Object(kKind) {}

    resources::Bitmap image;  // 0xAARRGGBB, not premultiplied
};

// The pixels of a bitmap as 0xFFRRGGBB.
resources::Bitmap picturePixels(const Bitmap& bitmap);

}  // namespace platform::gdi::detail
