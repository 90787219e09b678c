#pragma once
// The tiles of the framed white page: the blank background tile and the five pieces of the
// drop shadow, 12 x 12 pixels each, owned by the window that paints with them.

#include <array>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

namespace skin {

constexpr int kTileSize = 12;

class TileSet {
public:
    // The order in which the tiles are loaded and kept.
    enum Tile { kBlank, kNorthEast, kEast, kSouth, kSouthWest, kSouthEast, kTileCount };

    // Loads the six tiles by name from `library`; a missing one stays empty and its piece is
    // skipped when painting. False when any is missing.
    bool Load(HWND owner, const platform::Library& library);
    // Puts a tile in place (or empties it with null); the set owns it from now on.
    void Replace(Tile tile, HBITMAP bitmap) { tiles_[tile].reset(bitmap); }
    HBITMAP Get(Tile tile) const { return tiles_[tile].get(); }
    HWND Owner() const { return owner_; }

    // The white page with its black border on the blank tile, with the shadow down the right
    // and along the bottom; returns the page (inside the border's outer edge).
    RECT PaintFrame(HDC dc, const RECT& outer, HBRUSH pageBrush) const;
    // Fills the rectangle with the blank tile as a pattern.
    void FillBlank(HDC dc, const RECT& rect) const;

private:
    HWND owner_ = nullptr;
    std::array<platform::gdi::UniqueBitmap, kTileCount> tiles_;
};

}  // namespace skin
