#pragma once
// A geometric stroke font for the few words the pictures carry ("Tamsuite", "Dashport", the
// connect bar's captions). Glyphs are polylines in font units: baseline at 0, x-height -7, cap
// height -10, descender 3 (y grows downwards as in the pictures).

#include <optional>
#include <string_view>

#include "resources/pictures/canvas.h"

namespace pictures {

struct TextStyle {
    double unit = 1;        // pixels per font unit
    double stroke = 1.6;    // stroke width in font units
    double tracking = 1.4;  // extra space between letters in font units
    Rgba colour;
    std::optional<Rgba> dotColour;  // colour of the dot of "i", when it differs
};

inline TextStyle textStyle(double unit, double stroke, double tracking, Rgba colour,
                           std::optional<Rgba> dotColour = std::nullopt) {
    TextStyle style;
    style.unit = unit;
    style.stroke = stroke;
    style.tracking = tracking;
    style.colour = colour;
    style.dotColour = dotColour;
    return style;
}

// True when every character of `text` has a glyph.
bool canDraw(std::string_view text);
// Width in pixels of `text` from the left edge of its first stroke to the right edge of its last.
double textWidth(std::string_view text, const TextStyle& style);
// Draws `text` with its left edge at `left` and its baseline at `baseline`.
void drawText(Canvas& canvas, std::string_view text, double left, double baseline,
              const TextStyle& style);

}  // namespace pictures
