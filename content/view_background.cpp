/*
 * Loads a resource library and its six named tiles, then paints an area with the blank tile as a
 * pattern plus three black lines. Load must come before Paint. Unload releases the tiles before
 * the library they were loaded from.
 */
#include "content/view_background.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/shapes.h"

namespace gdi = platform::gdi;

namespace {

constexpr const char* kTileNames[] = {"TILE_BLANK", "TILE_NE", "TILE_E",
                                      "TILE_S",     "TILE_SW", "TILE_SE"};

}  // namespace

bool ViewBackground::Load() {
    library_ = platform::Library::load("gui_res.so");
    if (!library_.isLoaded()) return false;
    for (size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i].reset(gdi::loadBitmap(library_, kTileNames[i]));
    return true;
}

void ViewBackground::Unload() {
    for (auto& tile : tiles_) tile.reset();
    library_.unload();
}

void ViewBackground::Paint(HDC dc, const RECT& area) const {
    // Without the blank tile the fill is skipped, but the lines are still drawn.
    if (tiles_[0]) {
        gdi::UniqueBrush blank(gdi::createPatternBrush(tiles_[0].get()));
        gdi::fillRect(dc, area, blank.get());
    }
    gdi::ScopedSelection pen(dc, gdi::getStockObject(BLACK_PEN));
    // The rectangle's right edge is exclusive, so with right 636 the line falls in column 635.
    const int right = area.right - 1;
    gdi::moveTo(dc, right, area.top);
    gdi::lineTo(dc, right, area.bottom - 51);
    gdi::moveTo(dc, area.left, area.top);
    gdi::lineTo(dc, area.left, area.bottom - 51);
    gdi::moveTo(dc, area.left, area.bottom - 52);
    gdi::lineTo(dc, area.right, area.bottom - 52);
}
