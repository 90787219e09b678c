#pragma once
// Icons: a picture with transparent parts, made from a mask and a picture or loaded from a
// resource library.

#include <memory>

#include "platform/gdi/types.h"
#include "platform/resources/resources.h"
#include "platform/system/library.h"

struct ICONINFO {
    bool fIcon = true;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;   // white pixels are transparent, all others show the picture
    HBITMAP hbmColor = nullptr;  // the picture, of the mask's size
};

namespace platform::gdi {

// Copies both bitmaps, which stay the caller's. Null when a bitmap is dead or the sizes differ.
// Where the mask is white the icon is transparent, whatever the picture holds there.
HICON createIconIndirect(const ICONINFO& info);
// The image nearest to size x size of an icon resource; null when the library does not hold it.
HICON loadIcon(const Library& library, const resources::ResourceId& id, int size);
bool destroyIcon(HICON icon);
SIZE iconSize(HICON icon);  // (0, 0) for a dead icon

// Draws the icon with its top-left corner at (x, y): at its own size, or stretched (nearest
// pixel) to width x height when both are above 0. Partly transparent pixels blend.
bool drawIcon(HDC dc, int x, int y, HICON icon);
bool drawIconEx(HDC dc, int x, int y, HICON icon, int width, int height);

struct IconDeleter {
    void operator()(HICON icon) const { destroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<HICON__, IconDeleter>;

}  // namespace platform::gdi
