#pragma once
// Device contexts: where drawing goes.
//
// The window system paints into one cairo image surface per top-level window (ARGB32 or
// RGB24). A window's DC is made over that surface with
//   - an origin: the surface pixel of the window's client (0, 0); every coordinate handed to a
//     drawing call is relative to it (logical coordinates);
//   - a clip rectangle in surface pixels: nothing outside it is touched (the window's visible
//     part, or the part being repainted).
// A memory DC draws into the bitmap selected into it, with origin (0, 0) and the whole bitmap as
// clip; until a bitmap is selected it draws nothing.
//
// A new DC has the white brush, the black 1-pixel pen and the default GUI font selected, black
// text on a white, opaque background, and its brush origin at its own origin, as on Windows.
// Setters return the previous value; calls with a handle that is not a live DC fail (0,
// CLR_INVALID or false) and change nothing.

#include <cairo.h>

#include "platform/gdi/types.h"

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

namespace platform::gdi {

// Null when the surface is not an ARGB32 or RGB24 image surface. The DC holds a reference on
// the surface until it is released.
HDC createSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip);
void releaseSurfaceDC(HDC dc);

// `reference` may be null (the screen); its surface is not shared.
HDC createCompatibleDC(HDC reference);
// Ends any DC; a bitmap selected into a memory DC becomes free for another.
bool deleteDC(HDC dc);

COLORREF setTextColor(HDC dc, COLORREF color);
COLORREF getTextColor(HDC dc);
COLORREF setBkColor(HDC dc, COLORREF color);
COLORREF getBkColor(HDC dc);
int setBkMode(HDC dc, int mode);  // TRANSPARENT or OPAQUE; 0 on failure
int getBkMode(HDC dc);

// Pattern brushes repeat from the brush origin, in logical coordinates: (0, 0) unless set.
bool setBrushOrigin(HDC dc, int x, int y, POINT* previous = nullptr);

// Narrows the clip to `rect` (logical coordinates); false when the DC is not live.
bool intersectClipRect(HDC dc, const RECT& rect);
// The clip in logical coordinates; false (and an empty box) when nothing can be drawn.
bool getClipBox(HDC dc, RECT& box);

// A pixel in logical coordinates: CLR_INVALID outside the clip.
COLORREF getPixel(HDC dc, int x, int y);
// Returns the colour set, or CLR_INVALID outside the clip.
COLORREF setPixel(HDC dc, int x, int y, COLORREF color);

}  // namespace platform::gdi
