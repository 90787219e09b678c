// The tile set and the pictures of dialog headers.

#include <algorithm>
#include <cmath>

#include "resources/pictures/palette.h"
#include "resources/pictures/picture_set.h"
#include "resources/pictures/stroke_font.h"

namespace pictures {
namespace {

using namespace palette;

constexpr double kShadowStrength = 0.26;

double smoother(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The shadow is the page moved 4 pixels right and down and softened over 6 pixels. Every tile
// reaches full strength or zero before its own border, so neighbouring tiles meet exactly.
double rises(double distance) { return 1 - shadowFalloff(distance); }

Canvas tile(double (*alpha)(double, double)) {
    Canvas canvas(kTileSize, kTileSize, kWhite);
    canvas.shade([alpha](double x, double y) { return kShadowStrength * alpha(x, y); }, kShadow,
                 {0, 0, kTileSize, kTileSize});
    return canvas;
}

// Soft overlapping discs: the skin's decoration, in the tints of the palette.
void discs(Canvas& canvas, double cx, double cy, double scale) {
    canvas.draw(sdf::circle(cx, cy + 4 * scale, 34 * scale), solid(withAlpha(kButtonArea, 0.55)));
    canvas.draw(sdf::circle(cx + 28 * scale, cy - 32 * scale, 22 * scale),
                solid(withAlpha(kHighlight, 0.30)));
    canvas.draw(sdf::circle(cx - 30 * scale, cy - 30 * scale, 14 * scale),
                solid(withAlpha(kButtonArea, 0.45)));
    canvas.draw(sdf::circle(cx + 14 * scale, cy - 24 * scale, 3 * scale), solid(kAccent));
}

Canvas headerTiny() {
    Canvas canvas(180, kHeaderTinyHeight, kHeaderGrey);
    discs(canvas, 150, 36, 1);
    return canvas;
}

Canvas currentInformation() {
    Canvas canvas(180, kHeaderTinyHeight, kHeaderGrey);
    discs(canvas, 150, 36, 1);
    // An "i" on a navy disc: the sign of news from the provider.
    canvas.draw(sdf::circle(140.5, 18, 12), vertical(kNavyLight, kNavy, 6, 30));
    canvas.draw(sdf::capsule(140.5, 16, 140.5, 24.5, 1.6), solid(kWhite));
    canvas.draw(sdf::circle(140.5, 11.5, 1.9), solid(kAccentLight));
    return canvas;
}

void wordmark(Canvas& canvas, double left, double baseline, double unit) {
    drawText(canvas, "Tamsuite", left, baseline,
             {.unit = unit, .stroke = 1.7, .tracking = 1.3, .colour = kNavy, .dotColour = kAccent});
}

Canvas applicationHeader() {
    Canvas canvas(560, 48, kWhite);
    discs(canvas, 520, 52, 1.1);
    wordmark(canvas, 14, 33, 2.0);
    canvas.fillRect(0, 46, 560, 48, kAccent);
    return canvas;
}

}  // namespace

double shadowFalloff(double distance) { return 1 - smoother((distance - 1) / 6); }

std::vector<Picture> framePictures() {
    std::vector<Picture> set;
    auto add = [&set](const char* name, const char* file, Canvas canvas) {
        set.push_back({name, file, false, {std::move(canvas)}});
    };
    // Tile coordinates: the page's right edge is the left edge of the right-hand tiles, its
    // bottom edge the top of the bottom tiles, its left edge the left of "TILE_SW".
    add("TILE_BLANK", "tile_blank.bmp", Canvas(kTileSize, kTileSize, kWhite));
    add("TILE_NE", "tile_ne.bmp",
        tile([](double x, double y) { return shadowFalloff(x) * rises(y); }));
    add("TILE_E", "tile_e.bmp", tile([](double x, double) { return shadowFalloff(x); }));
    add("TILE_SE", "tile_se.bmp",
        tile([](double x, double y) { return shadowFalloff(x) * shadowFalloff(y); }));
    add("TILE_S", "tile_s.bmp", tile([](double, double y) { return shadowFalloff(y); }));
    add("TILE_SW", "tile_sw.bmp",
        tile([](double x, double y) { return rises(x) * shadowFalloff(y); }));
    add("HEADER_TINY", "header_tiny.bmp", headerTiny());
    add("AKTINF", "aktinf.bmp", currentInformation());
    add("APPHEADER", "appheader.bmp", applicationHeader());
    return set;
}

}  // namespace pictures
