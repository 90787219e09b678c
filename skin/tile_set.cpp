/*
 * Loads the six skin tiles from a resource library and paints with them. It draws either a frame
 * or a plain repeat of the blank tile. The frame has blank margins along the top and left and
 * shadow tiles down the right and along the bottom, around a bordered page.
 */
#include "skin/tile_set.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "skin/drawing.h"

namespace gdi = platform::gdi;

namespace skin {

namespace {

constexpr const char* kTileNames[TileSet::kTileCount] = {"TILE_BLANK", "TILE_NE", "TILE_E",
                                                         "TILE_S",     "TILE_SW", "TILE_SE"};

}  // namespace

bool TileSet::Load(HWND owner, const platform::Library& library) {
    owner_ = owner;
    bool all = true;
    for (int tile = 0; tile < kTileCount; ++tile) {
        // Every slot is reset even when loading fails, so a missing tile leaves null instead of an
        // older bitmap, and the loop still loads the rest.
        tiles_[tile].reset(gdi::loadBitmap(library, kTileNames[tile]));
        all = all && tiles_[tile] != nullptr;
    }
    return all;
}

RECT TileSet::PaintFrame(HDC dc, const RECT& outer, HBRUSH pageBrush) const {
    const auto [l, t, r, b] = outer;
    constexpr int s = kTileSize;
    FillPattern(dc, {l, t, r, t + s}, Get(kBlank));  // top margin
    FillPattern(dc, {l, t, l + s, b}, Get(kBlank));  // left margin
    FillPattern(dc, {r - s, t + s, r, t + 2 * s}, Get(kNorthEast));
    FillPattern(dc, {r - s, t + 2 * s, r, b - s}, Get(kEast));
    FillPattern(dc, {r - s, b - s, r, b}, Get(kSouthEast));
    FillPattern(dc, {l + 2 * s, b - s, r - s, b}, Get(kSouth));
    FillPattern(dc, {l + s, b - s, l + 2 * s, b}, Get(kSouthWest));
    const RECT page{l + s, t + s, r - s, b - s};
    gdi::UniquePen pen(gdi::createPen(PS_SOLID, 1, RGB(0, 0, 0)));
    gdi::ScopedSelection penSelected(dc, pen.get());
    gdi::ScopedSelection brushSelected(dc, pageBrush);
    // With the one-pixel black pen and the caller's brush, the page gets a black edge ring and
    // brush colour inside; the returned rect includes that edge.
    gdi::rectangle(dc, page.left, page.top, page.right, page.bottom);
    return page;
}

void TileSet::FillBlank(HDC dc, const RECT& rect) const { FillPattern(dc, rect, Get(kBlank)); }

}  // namespace skin
