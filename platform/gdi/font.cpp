// Fonts, metrics and text extents.
#include "platform/gdi/font.h"

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/text_context.h"
#include "platform/gdi/detail/text_lines.h"

namespace platform::gdi {

// Returns null when makeFont rejects the face or weight; otherwise the new Font enters the handle
// table.
HFONT createFont(std::string_view face, int height, int weight, bool italic, bool underline,
                 bool strikeOut) {
    auto font = detail::makeFont(face, height, weight, italic, underline, strikeOut);
    return font ? detail::enterAs<HFONT>(std::move(font)) : nullptr;
}

// Returns the family Pango actually resolves, which can differ from the requested face. It is
// empty for an unknown handle or when no font loads.
std::string resolvedFamily(HFONT font) {
    auto found = detail::find<detail::Font>(font);
    if (!found) return {};
    PangoFont* loaded = pango_context_load_font(detail::textContext(), found->description.get());
    if (!loaded) return {};
    PangoFontDescription* description = pango_font_describe(loaded);
    std::string family = pango_font_description_get_family(description);
    pango_font_description_free(description);
    g_object_unref(loaded);
    return family;
}

bool getTextMetrics(HDC dc, TEXTMETRIC& metrics) {
    auto context = detail::findDC(dc);
    if (!context) return false;
    // The DC's font is dereferenced without a check, so a DC is expected to always have a font
    // selected.
    const detail::Font& font = *context->font;
    const detail::FontMetrics measured = detail::metricsOf(font);
    metrics = {};
    metrics.tmHeight = measured.height;
    metrics.tmAscent = measured.ascent;
    metrics.tmDescent = measured.height - measured.ascent;
    // Internal leading is the line height minus the em height; for example 13 - 11 = 2.
    metrics.tmInternalLeading = measured.height - font.emHeight;
    metrics.tmAveCharWidth = measured.averageCharWidth;
    metrics.tmWeight = font.weight;
    metrics.tmItalic = font.italic;
    metrics.tmUnderlined = font.underline;
    metrics.tmStruckOut = font.strikeOut;
    return true;
}

SIZE textExtent(HDC dc, std::string_view text) {
    auto context = detail::findDC(dc);
    if (!context) return {};
    // Measured as one line with no prefixes, so "&" counts as a character, line breaks are dropped
    // and tabs become spaces.
    const detail::TextLines lines(*context->font, text, detail::kOneLine);
    return {lines.width(), lines.height()};
}

}  // namespace platform::gdi
