// Solid and pattern brushes.
#include "platform/gdi/brush.h"

#include "platform/gdi/detail/objects.h"
#include "platform/gdi/detail/pixel_copy.h"

namespace platform::gdi {
namespace detail {

// Offsets are measured from the brush anchor. For a pattern, wrapIndex folds each offset into the
// pattern's size so the pattern repeats. Alpha is dropped to match the surface's 24-bit pixels.
std::optional<uint32_t> Brush::pixelAt(int64_t dx, int64_t dy) const {
    switch (style) {
        case Style::Null:
            return std::nullopt;
        case Style::Solid:
            return color;
        case Style::Pattern:
            break;
    }
    return pattern.at(wrapIndex(dx, pattern.width), wrapIndex(dy, pattern.height)) & 0xFFFFFF;
}

}  // namespace detail

HBRUSH createSolidBrush(COLORREF color) {
    auto brush = std::make_shared<detail::Brush>();
    // Stored in pixel form, so fills and blits can write the value directly.
    brush->color = detail::pixelOf(color);
    return detail::enterAs<HBRUSH>(std::move(brush));
}

HBRUSH createPatternBrush(HBITMAP bitmap) {
    auto source = detail::find<detail::Bitmap>(bitmap);
    if (!source) return nullptr;
    auto brush = std::make_shared<detail::Brush>();
    brush->style = detail::Brush::Style::Pattern;
    // Copies the pixels now, so later changes to the bitmap do not reach the brush.
    brush->pattern = detail::picturePixels(*source);
    return detail::enterAs<HBRUSH>(std::move(brush));
}

}  // namespace platform::gdi
