// Pens.
#include "platform/gdi/pen.h"

#include "platform/gdi/detail/objects.h"

namespace platform::gdi {

// Creates pens after checking the style and width ranges; width 0 is stored as 1 and the colour is
// converted by pixelOf. A pen draws unless its style is PS_NULL.
bool detail::Pen::draws() const { return style != PS_NULL; }

HPEN createPen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0 || width > kMaxPenWidth) {
        return nullptr;
    }
    auto pen = std::make_shared<detail::Pen>();
    pen->style = style;
    pen->width = width == 0 ? 1 : width;
    pen->color = detail::pixelOf(color);
    return detail::enterAs<HPEN>(std::move(pen));
}

}  // namespace platform::gdi
