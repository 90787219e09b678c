#pragma once
// The view frame's background: the skin's blank tile as a pattern, with black lines down both
// sides and across the foot of the band.

#include <array>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

class ViewBackground {
public:
    // Loads "gui_res.so" and its six tiles; false when the library is missing (the frame then
    // keeps the default background).
    bool Load();
    void Unload();
    // Fills `area` (the frame less the connect bar) in `dc`.
    void Paint(HDC dc, const RECT& area) const;
    bool Loaded() const { return tiles_[0] != nullptr; }

private:
    platform::Library library_;
    // "TILE_BLANK", "TILE_NE", "TILE_E", "TILE_S", "TILE_SW", "TILE_SE".
    std::array<platform::gdi::UniqueBitmap, 6> tiles_;
};
