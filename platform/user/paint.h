#pragma once
// Invalid areas and painting. Every top-level window owns a raster: an ARGB32 cairo image
// surface as large as the whole window (frame included), kept in memory; the display shows it.
// A child paints into its top-level window's raster at its own place, clipped to its parent's
// client area; a window with WS_CLIPCHILDREN does not paint over its shown children, one with
// WS_CLIPSIBLINGS not over the siblings above it.
//
// Invalidating collects a bounding rectangle of the client area to repaint; the thread's
// getMessage then returns WM_PAINT for it once nothing else is waiting. Invalidating a window
// that does not clip its children invalidates the children below the area as well.
// beginPaint validates, sends WM_NCPAINT when the frame needs drawing and WM_ERASEBKGND when
// the invalidation asked for erasing; the default WM_ERASEBKGND fills with the class
// background.

#include <cairo.h>

#include "platform/user/types.h"

namespace platform::user {

// `rect` in client coordinates, null for the whole client area; hwnd 0 for every window.
bool invalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool validateRect(HWND hwnd, const RECT* rect);
// The bounding rectangle of the invalid area; false when the window is valid.
bool getUpdateRect(HWND hwnd, RECT* rect);
// Paints now (WM_PAINT sent, not queued) if the window, or a child it does not clip, is
// invalid.
bool updateWindow(HWND hwnd);

HDC beginPaint(HWND hwnd, PAINTSTRUCT* paint);
bool endPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC on the client area (getDC) or the whole window (getWindowDC); release each with
// releaseDC. getDC(0) gives a DC for measuring that draws nowhere.
HDC getDC(HWND hwnd);
HDC getWindowDC(HWND hwnd);
int releaseDC(HWND hwnd, HDC dc);

// The raster of a top-level window, owned by the window (valid until it is resized or
// destroyed); null for children and unknown windows.
cairo_surface_t* windowRaster(HWND hwnd);
// Where a window's client (0, 0) lies in its top-level window's raster.
bool clientOriginInRaster(HWND hwnd, POINT* origin);

}  // namespace platform::user
