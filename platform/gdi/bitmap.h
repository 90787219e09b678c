#pragma once
// Bitmaps: opaque colour pictures, drawn by selecting them into a memory DC.

#include <string>

#include "platform/gdi/types.h"
#include "platform/resources/resources.h"
#include "platform/system/library.h"

namespace platform::gdi {

// Sizes run from 1 to 32767 a side and up to 64 M pixels in all.
//
// A black bitmap of width x height; `dc` may be null. Null for a size out of range.
HBITMAP createCompatibleBitmap(HDC dc, int width, int height);
// From 0xAARRGGBB pixels; alpha is dropped, as bitmaps are opaque. Null for a size out of
// range or too few pixels.
HBITMAP createBitmap(const resources::Bitmap& picture);
// A bitmap resource by number or name; null when the library does not hold it.
HBITMAP loadBitmap(const Library& library, const resources::ResourceId& id);
// A BMP picture file; null with the reason in `error` when it cannot be read or decoded.
HBITMAP loadBitmapFile(const std::string& path, std::string* error = nullptr);

// (0, 0) for a dead bitmap.
SIZE bitmapSize(HBITMAP bitmap);

}  // namespace platform::gdi
