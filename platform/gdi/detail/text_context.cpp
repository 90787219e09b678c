/*
 * Sets up Pango for the text layer. Each thread gets its own context with unantialiased, fully
 * hinted glyphs at 96 DPI and rounded positions. Helpers here sanitize text to UTF-8, build
 * layouts with underline and strike-through attributes, read metrics from an empty layout, and
 * create Font objects. makeFont treats a negative height as the em height, a positive one as a
 * line height it searches for, and zero as the default.
 */
#include "platform/gdi/detail/text_context.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi::detail {
namespace {

constexpr int kDefaultEmHeight = 11;
// Giant glyphs would cost giant memory; no window here needs more.
constexpr int kMaxEmHeight = 2048;
// Size at which a font's line height is measured to turn a cell height into an em height.
constexpr int kProbeEmHeight = 1000;

using ContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;

ContextPtr makeContext() {
    ContextPtr context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context.get(), 96);
    pango_context_set_round_glyph_positions(context.get(), TRUE);
    return context;
}

// The height of a line of text in the font at the given em height, hinted as it is drawn.
int lineHeightAt(PangoFontDescription* description, int em) {
    // This overwrites the size in the description it is given; makeFont sets the final size
    // afterwards.
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    LayoutPtr layout(pango_layout_new(textContext()));
    pango_layout_set_font_description(layout.get(), description);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
    return logical.height;
}

// The largest em height whose line is at most `cellHeight` pixels, as Windows picks it.
int emForCellHeight(PangoFontDescription* description, int cellHeight) {
    // The proportion from a probe at em 1000 is only a first guess. For example, a probe line of
    // 1150 and a cell of 23 start at em 20, then the two loops settle on the exact largest em that
    // fits.
    const int probe = lineHeightAt(description, kProbeEmHeight);
    // When the probe measures nothing, the cell height itself is used as the em height.
    if (probe <= 0) return cellHeight;
    int em = std::clamp(cellHeight * kProbeEmHeight / probe, 1, kMaxEmHeight);
    while (em > 1 && lineHeightAt(description, em) > cellHeight) --em;
    while (em < kMaxEmHeight && lineHeightAt(description, em + 1) <= cellHeight) ++em;
    return em;
}

}  // namespace

PangoContext* textContext() {
    // The context is created on a thread's first call and kept for the rest of that thread.
    thread_local ContextPtr context = makeContext();
    return context.get();
}

std::string validUtf8(std::string_view text) {
    // NULs are dropped first because the result is rebuilt from a NUL-terminated string, so an
    // embedded NUL would cut the text short.
    std::string withoutNul;
    withoutNul.reserve(text.size());
    for (char c : text) {
        if (c != '\0') withoutNul.push_back(c);
    }
    gchar* valid = g_utf8_make_valid(withoutNul.data(), static_cast<gssize>(withoutNul.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

LayoutPtr newLayout(const Font& font, const std::string& text,
                    std::span<const std::pair<unsigned, unsigned>> underlines) {
    LayoutPtr layout(pango_layout_new(textContext()));
    pango_layout_set_font_description(layout.get(), font.description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    PangoAttrList* attributes = pango_attr_list_new();
    // Each attribute covers the byte range from start to end, and the list takes ownership of it.
    auto add = [&](PangoAttribute* attribute, unsigned start, unsigned end) {
        attribute->start_index = start;
        attribute->end_index = end;
        pango_attr_list_insert(attributes, attribute);
    };
    // The range from 0 to G_MAXUINT covers the whole text.
    if (font.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, G_MAXUINT);
    if (font.strikeOut) add(pango_attr_strikethrough_new(TRUE), 0, G_MAXUINT);
    for (auto [start, end] : underlines) {
        add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    }
    pango_layout_set_attributes(layout.get(), attributes);
    // The layout holds its own reference, so the local one is released.
    pango_attr_list_unref(attributes);
    return layout;
}

FontMetrics metricsOf(const Font& font) {
    FontMetrics result;
    // An empty layout still has one line, which gives the font's line height and baseline.
    LayoutPtr layout = newLayout(font, "");
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
    result.height = logical.height;
    result.ascent = PANGO_PIXELS(pango_layout_get_baseline(layout.get()));
    PangoFontMetrics* metrics =
        pango_context_get_metrics(textContext(), font.description.get(), nullptr);
    result.averageCharWidth =
        std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)));
    pango_font_metrics_unref(metrics);
    return result;
}

std::shared_ptr<Font> makeFont(std::string_view face, int height, int weight, bool italic,
                               bool underline, bool strikeOut) {
    // Weight 0 is accepted and means 400.
    if (face.empty() || weight < 0 || weight > 1000) return nullptr;
    auto font = std::make_shared<Font>();
    font->description.reset(pango_font_description_new());
    PangoFontDescription* description = font->description.get();
    const std::string family = validUtf8(face);
    pango_font_description_set_family(description, family.c_str());
    font->weight = weight == 0 ? 400 : weight;
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font->weight));
    pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    int em = kDefaultEmHeight;
    // A height of -20 gives em 20, and -5000 is capped at 2048.
    if (height < 0) em = height < -kMaxEmHeight ? kMaxEmHeight : -height;
    // A cell height above 2048 is capped before the search, which also keeps cellHeight * 1000
    // within int.
    if (height > 0) em = emForCellHeight(description, std::min(height, kMaxEmHeight));
    font->emHeight = std::clamp(em, 1, kMaxEmHeight);
    pango_font_description_set_absolute_size(description, font->emHeight * PANGO_SCALE);
    font->italic = italic;
    font->underline = underline;
    font->strikeOut = strikeOut;
    return font;
}

}  // namespace platform::gdi::detail
