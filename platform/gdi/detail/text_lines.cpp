/*
 * Lays out text under DrawText-style format flags. prepare rewrites the raw string for tabs, line
 * breaks and "&" prefixes and records the mnemonic byte ranges. The constructor then builds a
 * Pango layout with tab stops, wrapping or an end ellipsis, and stores each line's top, height,
 * baseline and width in pixels. draw fills line boxes with the background colour in OPAQUE mode,
 * then shows each stored line through cairo, clipped to the device rectangle. The line pointers
 * stay valid because the object owns the layout.
 */
#include "platform/gdi/detail/text_lines.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform::gdi::detail {
namespace {

constexpr int kDefaultTabCharacters = 8;

struct PreparedText {
    std::string text;
    std::vector<std::pair<unsigned, unsigned>> mnemonics;  // byte ranges to underline
};

// Only lead bytes reach this, because the text is valid UTF-8 and the caller advances by whole
// sequences. A byte 110xxxxx gives 2, 1110xxxx gives 3, and 11110xxx gives 4.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

// Tabs become spaces unless they expand, line breaks go in a single line, "&" marks mnemonics.
PreparedText prepare(std::string_view raw, UINT format) {
    const std::string valid = validUtf8(raw);
    const bool prefixes = !(format & DT_NOPREFIX);
    PreparedText out;
    bool markNext = false;
    for (size_t i = 0; i < valid.size();) {
        const char c = valid[i];
        // "&&x" becomes "&x" with no mnemonic, while "a&b" becomes "ab" with the range 1 to 2
        // underlined. A trailing "&" is dropped.
        if (prefixes && c == '&' && !markNext) {
            markNext = true;
            ++i;
            continue;
        }
        const size_t length = sequenceLength(static_cast<unsigned char>(c));
        const size_t start = out.text.size();
        if (c == '\t' && !(format & DT_EXPANDTABS)) {
            out.text.push_back(' ');
        } else if ((c == '\r' || c == '\n') && (format & DT_SINGLELINE)) {
            // A single line shows no line breaks.
        } else {
            out.text.append(valid, i, length);
        }
        // "&&" shows one "&", which is no mnemonic.
        if (markNext && c != '&' && !(format & DT_HIDEPREFIX) && out.text.size() > start) {
            out.mnemonics.emplace_back(static_cast<unsigned>(start),
                                       static_cast<unsigned>(out.text.size()));
        }
        markNext = false;
        i += length;
    }
    return out;
}

int tabCharacters(UINT format) {
    if (!(format & DT_TABSTOP)) return kDefaultTabCharacters;
    // DT_TABSTOP with 0x0400 in the format gives 4 characters per stop; 0 falls back to 8.
    const int characters = static_cast<int>((format >> 8) & 0xFF);
    return characters == 0 ? kDefaultTabCharacters : characters;
}

void setTabs(PangoLayout* layout, int stopWidth) {
    // One stop; pango repeats its distance to the right.
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, stopWidth);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
}

}  // namespace

TextLines::TextLines(const Font& font, std::string_view text, UINT format, int boxWidth)
    : format_(format) {
    // With DT_TABSTOP, bits 8 to 15 hold the tab width, not flags.
    if (format_ & DT_TABSTOP) format_ &= ~UINT{0xFF00};
    const PreparedText prepared = prepare(text, format_);
    layout_ = newLayout(font, prepared.text, prepared.mnemonics);
    PangoLayout* layout = layout_.get();
    const bool singleLine = format_ & DT_SINGLELINE;
    pango_layout_set_single_paragraph_mode(layout, singleLine);
    if (format_ & DT_EXPANDTABS) {
        // The tab width is read from the caller's format, because format_ has already had those
        // bits cleared.
        setTabs(layout, tabCharacters(format) * metricsOf(font).averageCharWidth);
    }
    // A negative box width is treated as 0.
    const int box = std::max(boxWidth, 0) * PANGO_SCALE;
    // Wrapping applies only to multi-line text. A single line with DT_WORDBREAK falls to the
    // ellipsis branch when DT_END_ELLIPSIS is set.
    if ((format_ & DT_WORDBREAK) && !singleLine) {
        pango_layout_set_width(layout, box);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    } else if (format_ & DT_END_ELLIPSIS) {
        pango_layout_set_width(layout, box);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // A Pango layout always has at least one line, even for empty text, so the loop runs at least
    // once.
    do {
        Line line;
        line.line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(iter, nullptr, &extents);
        line.top = PANGO_PIXELS(extents.y);
        // The height is the rounded bottom minus the rounded top, so adjacent lines meet without
        // gaps or overlaps.
        line.height = PANGO_PIXELS(extents.y + extents.height) - line.top;
        line.baseline = PANGO_PIXELS(pango_layout_iter_get_baseline(iter));
        PangoRectangle own;
        pango_layout_line_get_pixel_extents(line.line, nullptr, &own);
        // The line's own logical width is what alignment uses.
        line.width = own.width;
        width_ = std::max(width_, line.width);
        lines_.push_back(line);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    height_ = logical.height;
}

int64_t TextLines::lineLeft(const Line& line, int64_t left, int64_t right) const {
    // With left 0, right 100 and width 31, the line starts at 0 + 69 / 2 = 34.
    if (format_ & DT_CENTER) return left + (right - left - line.width) / 2;
    if (format_ & DT_RIGHT) return right - line.width;
    return left;
}

void TextLines::draw(DeviceContext& dc, int64_t left, int64_t right, int64_t top,
                     const RECT& deviceClip) const {
    cairo_t* cairo = dc.cairo();
    if (!cairo || isRectEmpty(deviceClip)) return;
    if (dc.bkMode == OPAQUE) {
        // The Raster is destroyed at the end of this block, which marks the surface dirty before
        // cairo draws the glyphs over the filled boxes.
        Raster raster(dc.target());
        for (const Line& line : lines_) {
            const int64_t x = lineLeft(line, left, right);
            const RECT box = intersectRect(
                dc.deviceArea(x, top + line.top, x + line.width, top + line.top + line.height),
                deviceClip);
            raster.fill(box, pixelOf(dc.bkColor));
        }
    }
    cairo_save(cairo);
    cairo_rectangle(cairo, deviceClip.left, deviceClip.top, rectWidth(deviceClip),
                    rectHeight(deviceClip));
    cairo_clip(cairo);
    const COLORREF color = dc.textColor;
    cairo_set_source_rgb(cairo, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
    for (const Line& line : lines_) {
        // The DC origin is added to bring logical coordinates to the surface pixels that cairo
        // draws in.
        const int64_t x = lineLeft(line, left, right) + dc.origin.x;
        const int64_t baseline = top + line.baseline + dc.origin.y;
        cairo_move_to(cairo, static_cast<double>(x), static_cast<double>(baseline));
        pango_cairo_show_layout_line(cairo, line.line);
    }
    cairo_restore(cairo);
    // This pushes cairo's glyphs into the image memory that the pixel code reads.
    cairo_surface_flush(dc.target());
}

}  // namespace platform::gdi::detail
