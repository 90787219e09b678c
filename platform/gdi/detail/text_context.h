#pragma once
// Pango for the whole layer: one context a thread, set up for hinted glyphs without
// antialiasing at whole-pixel positions, so that text extents are whole pixels and glyphs are
// drawn in the text colour only.

#include <pango/pangocairo.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gdi/detail/objects.h"

namespace platform::gdi::detail {

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

PangoContext* textContext();

// Invalid UTF-8 becomes U+FFFD; NUL characters are dropped.
std::string validUtf8(std::string_view text);

// A layout of the text in the font, with the font's underline and strike-out, and underlines
// over the given byte ranges (the mnemonics).
LayoutPtr newLayout(const Font& font, const std::string& text,
                    std::span<const std::pair<unsigned, unsigned>> underlines = {});

struct FontMetrics {
    int height = 0;  // one line
    int ascent = 0;
    int averageCharWidth = 0;
};
FontMetrics metricsOf(const Font& font);

// Null for an empty face or a weight outside 0 to 1000.
std::shared_ptr<Font> makeFont(std::string_view face, int height, int weight, bool italic,
                               bool underline, bool strikeOut);

}  // namespace platform::gdi::detail
