/*
 * Draws short texts as round-capped polylines. A table of glyphs, built once on first use, gives
 * each character its strokes in font units, and the public functions scale them by the style's
 * unit. textWidth and drawText use the same rule for the step between letters: the glyph's width
 * plus the stroke plus the tracking. Both place the first stroke's left edge, not its centre, at
 * the left position. A character without a glyph ends the program in textWidth and drawText, so a
 * caller can check with canDraw first.
 */
#include "resources/pictures/stroke_font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace pictures {
namespace {

struct Point {
    double x, y;
};
using Stroke = std::vector<Point>;

struct Glyph {
    double width = 0;  // from the first stroke centre to the last
    std::vector<Stroke> strokes;
    std::vector<Stroke> dots;  // strokes drawn in the dot colour
};

// Points of an elliptical arc; angles in degrees, 90 pointing up.
Stroke arc(double cx, double cy, double rx, double ry, double from, double to) {
    Stroke points;
    // Uses one segment per ten degrees, but never fewer than four: a full circle from 0 to 360
    // takes 36 steps and 37 points, and the last point repeats the first.
    const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 10));
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        // The sine is subtracted because font y grows downwards, so positive angles turn upwards
        // on the page.
        points.push_back({cx + rx * std::cos(angle), cy - ry * std::sin(angle)});
    }
    return points;
}

Stroke join(Stroke first, const Stroke& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A closed ring that fills the x-height: its centre is 3.5 above the baseline and its vertical
// radius is 3.5, so it spans y -7 to 0, with a horizontal radius of 3 around cx.
Stroke bowl(double cx) { return arc(cx, -3.5, 3, 3.5, 0, 360); }

Glyph arch(double stemTop, double width) {
    const double r = width / 2;
    // The stem runs from stemTop down to the baseline. The arc starts at x 0 and y -4.4, goes over
    // its top at -7, and ends at x = width, where a straight leg continues down to the baseline. h
    // and n differ only in stemTop.
    return {width, {{{0, stemTop}, {0, 0}}, join(arc(r, -4.4, r, 2.6, 180, 0), {{width, 0}})}, {}};
}

std::map<char, Glyph> makeGlyphs() {
    std::map<char, Glyph> g;
    // Widths run between stroke centres, so single-stem letters such as I, i and l have width 0.
    // Their spacing comes only from the stroke and tracking added between letters.
    g[' '] = {2.2, {}, {}};
    g['A'] = {7, {{{0, 0}, {3.5, -10}, {7, 0}}, {{1.3, -3.4}, {5.7, -3.4}}}, {}};
    g['D'] = {7.4,
              {join(join({{0, 0}, {0, -10}, {2.4, -10}}, arc(2.4, -5, 5, 5, 90, -90)), {{0, 0}})},
              {}};
    g['I'] = {0, {{{0, -10}, {0, 0}}}, {}};
    g['P'] = {5.7,
              {join(join({{0, 0}, {0, -10}, {2.5, -10}}, arc(2.5, -7.2, 3.2, 2.8, 90, -90)),
                    {{0, -4.4}})},
              {}};
    g['S'] = {
        6.2, {join(arc(3, -7.6, 3, 2.4, 20, 270), arc(3, -2.5, 3.2, 2.5, 90, -160))}, {}};
    g['T'] = {6, {{{0, -10}, {6, -10}}, {{3, -10}, {3, 0}}}, {}};
    g['V'] = {6.8, {{{0, -10}, {3.4, 0}, {6.8, -10}}}, {}};
    g['a'] = {5.8, {bowl(2.9), {{5.8, -7}, {5.8, 0}}}, {}};
    g['b'] = {6, {{{0, -10}, {0, 0}}, bowl(3)}, {}};
    g['c'] = {5.6, {arc(3, -3.5, 3, 3.5, 40, 320)}, {}};
    g['d'] = {6, {{{6, -10}, {6, 0}}, bowl(3)}, {}};
    g['e'] = {6, {join({{0, -3.5}}, arc(3, -3.5, 3, 3.5, 0, 325))}, {}};
    g['f'] = {4, {join({{1.3, 0}}, arc(3.1, -7.8, 1.8, 1.8, 180, 60)), {{0, -7}, {3.6, -7}}}, {}};
    g['g'] = {6, {bowl(3), join({{6, -7}, {6, 0.5}}, arc(3, 0.5, 3, 2.5, 0, -150))}, {}};
    g['h'] = arch(-10, 5.2);
    // The dot is a stroke only 0.1 units long, which the stroke radius turns into a round dot. It
    // is kept in dots so that dotColour can apply to it.
    g['i'] = {0, {{{0, -7}, {0, 0}}}, {{{0, -9.6}, {0, -9.5}}}};
    g['k'] = {4.9, {{{0, -10}, {0, 0}}, {{4.6, -7}, {0, -2.6}}, {{1.7, -4.2}, {4.9, 0}}}, {}};
    g['l'] = {0, {{{0, -10}, {0, 0}}}, {}};
    g['m'] = {8.8,
              {{{0, -7}, {0, 0}},
               join(arc(2.2, -4.6, 2.2, 2.4, 180, 0), {{4.4, 0}}),
               join(arc(6.6, -4.6, 2.2, 2.4, 180, 0), {{8.8, 0}})},
              {}};
    g['n'] = arch(-7, 5.2);
    g['o'] = {6, {bowl(3)}, {}};
    g['p'] = {6, {{{0, -7}, {0, 3}}, bowl(3)}, {}};
    g['r'] = {4.5, {{{0, -7}, {0, 0}}, arc(3, -4.2, 3, 2.8, 180, 60)}, {}};
    g['s'] = {
        4.9, {join(arc(2.4, -5.2, 2.3, 1.8, 20, 270), arc(2.4, -1.7, 2.5, 1.7, 90, -160))}, {}};
    g['t'] = {3.8,
              {join(join({{1.4, -9.5}}, arc(3, -1.6, 1.6, 1.6, 180, 270)), {{3.8, 0}}),
               {{0, -7}, {3.6, -7}}},
              {}};
    g['v'] = {5.6, {{{0, -7}, {2.8, 0}, {5.6, -7}}}, {}};
    g['u'] = {
        5.2, {join({{0, -7}}, arc(2.6, -2.6, 2.6, 2.6, 180, 360)), {{5.2, -7}, {5.2, 0}}}, {}};
    return g;
}

const std::map<char, Glyph>& glyphs() {
    // The table is built on the first call and shared by every later lookup.
    static const std::map<char, Glyph> table = makeGlyphs();
    return table;
}

const Glyph& glyphFor(char c) {
    const auto found = glyphs().find(c);
    if (found == glyphs().end()) {
        // A picture asked for a letter the font lacks: a fault of the generator itself.
        std::fprintf(stderr, "generate_pictures: no glyph for '%c'\n", c);
        // Exit code 2 stops the generator instead of letting it write a picture with a gap in the
        // text.
        std::exit(2);
    }
    return found->second;
}

// Stroke-centre advance of the whole text, in font units.
double advanceUnits(std::string_view text, const TextStyle& style) {
    // For "Ta" with stroke 1.6 and tracking 1.4: 6 + (1.6 + 1.4) + 5.8 = 14.8 units. No spacing
    // follows the last letter.
    double x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        x += glyphFor(text[i]).width;
        if (i + 1 < text.size()) x += style.stroke + style.tracking;
    }
    return x;
}

void drawStrokes(Canvas& canvas, const std::vector<Stroke>& strokes, double left, double baseline,
                 const TextStyle& style, Rgba colour) {
    // This is half the stroke width in pixels, because the polyline shape is given by its radius.
    const double radius = style.stroke * style.unit / 2;
    for (const Stroke& stroke : strokes) {
        std::vector<std::pair<double, double>> points;
        for (const Point& p : stroke) {
            points.emplace_back(left + p.x * style.unit, baseline + p.y * style.unit);
        }
        // The area handed to draw reaches one pixel past the stroke's radius around every point.
        canvas.draw(sdf::polyline(points, radius), solid(colour), boundsOf(points, radius + 1));
    }
}

}  // namespace

bool canDraw(std::string_view text) {
    for (char c : text) {
        if (!glyphs().contains(c)) return false;
    }
    return true;
}

double textWidth(std::string_view text, const TextStyle& style) {
    // Adding one stroke width turns the advance from centre-to-centre into edge-to-edge. For "Ta"
    // at unit 2: (14.8 + 1.6) * 2 = 32.8 pixels.
    return (advanceUnits(text, style) + style.stroke) * style.unit;
}

void drawText(Canvas& canvas, std::string_view text, double left, double baseline,
              const TextStyle& style) {
    // Starts half a stroke in from left, so that the outer edge of the first stroke lands on left,
    // as textWidth counts it.
    double x = left + style.stroke * style.unit / 2;
    for (char c : text) {
        const Glyph& glyph = glyphFor(c);
        drawStrokes(canvas, glyph.strokes, x, baseline, style, style.colour);
        // Dots fall back to the main colour when no dot colour is set.
        drawStrokes(canvas, glyph.dots, x, baseline, style, style.dotColour.value_or(style.colour));
        // This is the same step that advanceUnits adds, here in pixels. After the last letter it
        // goes unused.
        x += (glyph.width + style.stroke + style.tracking) * style.unit;
    }
}

}  // namespace pictures
