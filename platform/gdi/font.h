#pragma once
// Fonts, their metrics and text extents. Faces resolve through fontconfig ("Arial" to
// Liberation Sans, "Times New Roman" to Liberation Serif). Text is UTF-8.

#include <string>
#include <string_view>

#include "platform/gdi/types.h"

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

struct TEXTMETRIC {
    LONG tmHeight = 0;  // a line: ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;  // tmHeight minus the character (em) height
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
};

namespace platform::gdi {

// `height` as on Windows: negative asks for a character height (em size) of -height pixels,
// positive for a line (cell) height of height pixels, 0 for the default (11-pixel characters).
// Weights are FW_* values (0 means normal). Null for an empty face or a weight above 1000.
HFONT createFont(std::string_view face, int height, int weight = FW_NORMAL, bool italic = false,
                 bool underline = false, bool strikeOut = false);

// The family that the face resolved to, e.g. "Liberation Sans" for "Arial"; empty for a dead
// font.
std::string resolvedFamily(HFONT font);

// Metrics of the font selected into the DC; false for a dead DC.
bool getTextMetrics(HDC dc, TEXTMETRIC& metrics);

// Width and height of one line of text in the DC's font, without prefix or tab processing
// (a tab counts as a space). The height is the line height, also for empty text. (0, 0) for a
// dead DC.
SIZE textExtent(HDC dc, std::string_view text);

}  // namespace platform::gdi
