// Drawing text.
#include "platform/gdi/text.h"

#include "platform/gdi/detail/text_lines.h"

namespace platform::gdi {

int drawText(HDC dc, std::string_view text, RECT& rect, UINT format) {
    auto context = detail::findDC(dc);
    if (!context) return 0;
    const detail::TextLines lines(*context->font, text, format, rectWidth(rect));
    // DT_TABSTOP puts the tab width in bits 8-15, which overlap DT_NOCLIP and DT_CALCRECT; with it
    // set those bits are not flags, so a tab width of 4 (0x400) does not ask for measuring.
    const bool calculate = !(format & DT_TABSTOP) && (format & DT_CALCRECT);
    if (calculate) {
        rect.right = rect.left + lines.width();
        rect.bottom = rect.top + lines.height();
        return lines.height();
    }
    int64_t top = rect.top;
    if (format & DT_SINGLELINE) {
        // Example: a rect 20 high and text 12 high move the top down by 4; 64 bits keep the
        // subtraction from overflowing.
        if (format & DT_VCENTER) top += (int64_t{rectHeight(rect)} - lines.height()) / 2;
        if (format & DT_BOTTOM) top = int64_t{rect.bottom} - lines.height();
    }
    const bool clipToRect = (format & DT_TABSTOP) || !(format & DT_NOCLIP);
    const RECT clip = clipToRect ? context->deviceArea(rect) : context->clip;
    lines.draw(*context, rect.left, rect.right, top, clip);
    // With DT_BOTTOM, a rect 30 high and text 12 high give an offset of 18 and a result of 30.
    return static_cast<int>(top - rect.top) + lines.height();
}

bool textOut(HDC dc, int x, int y, std::string_view text) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    const detail::TextLines lines(*context->font, text, detail::kOneLine);
    lines.draw(*context, x, x, y, context->clip);
    return true;
}

}  // namespace platform::gdi
