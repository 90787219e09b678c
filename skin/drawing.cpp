/*
 * Wraps single GDI steps so that each one creates its own brush, pen or memory DC and releases it
 * before returning. The bitmap helpers select the bitmap into a temporary memory DC and copy it
 * from there; a failed selection draws nothing.
 */
#include "skin/drawing.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/user/paint.h"

namespace gdi = platform::gdi;

namespace skin {

// Pairs BeginPaint and EndPaint around the callback, so the update region is validated even when
// nothing is drawn.
void PaintWindow(HWND hwnd, const std::function<void(HDC)>& paint) {
    PAINTSTRUCT ps{};
    HDC dc = platform::user::beginPaint(hwnd, &ps);
    paint(dc);
    platform::user::endPaint(hwnd, &ps);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    gdi::UniqueBrush brush(gdi::createSolidBrush(colour));
    gdi::fillRect(dc, rect, brush.get());
}

// Nothing is drawn when there is no tile or the brush cannot be made.
void FillPattern(HDC dc, const RECT& rect, HBITMAP tile) {
    if (!tile) return;
    gdi::UniqueBrush brush(gdi::createPatternBrush(tile));
    if (brush) gdi::fillRect(dc, rect, brush.get());
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    const SIZE size = BitmapSize(bitmap);
    StretchBitmap(dc, bitmap, x, y, size.cx, size.cy);
}

void DrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX,
                    int sourceY) {
    if (!bitmap || width <= 0 || height <= 0) return;
    gdi::UniqueDC memory(gdi::createCompatibleDC(dc));
    // Declared after the memory DC, so it is destroyed first and the bitmap is deselected before
    // the DC is deleted.
    gdi::ScopedSelection selected(memory.get(), bitmap);
    if (selected.selected())
        gdi::bitBlt(dc, x, y, width, height, memory.get(), sourceX, sourceY, SRCCOPY);
}

void FrameEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (gdi::isRectEmpty(rect)) return;
    // The top and left edges stop one pixel short of the far corners, so bottomRight owns those
    // corners. For (0, 0, 10, 10) the top row covers x 0 to 8 and the right column x 9 over the
    // full height.
    FillSolid(dc, {rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolid(dc, {rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolid(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

void StretchBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap || width <= 0 || height <= 0) return;
    gdi::UniqueDC memory(gdi::createCompatibleDC(dc));
    gdi::ScopedSelection selected(memory.get(), bitmap);
    if (!selected.selected()) return;
    const SIZE size = gdi::bitmapSize(bitmap);
    // At the natural size a plain copy is used; otherwise the whole source is stretched.
    if (size.cx == width && size.cy == height) {
        gdi::bitBlt(dc, x, y, width, height, memory.get(), 0, 0, SRCCOPY);
    } else {
        gdi::stretchBlt(dc, x, y, width, height, memory.get(), 0, 0, size.cx, size.cy, SRCCOPY);
    }
}

void DrawPolyline(HDC dc, std::span<const POINT> points, COLORREF colour) {
    gdi::UniquePen pen(gdi::createPen(PS_SOLID, 1, colour));
    gdi::ScopedSelection selected(dc, pen.get());
    gdi::polyline(dc, points);
}

// The null check keeps a missing bitmap at (0, 0) instead of querying it.
SIZE BitmapSize(HBITMAP bitmap) { return bitmap ? gdi::bitmapSize(bitmap) : SIZE{}; }

}  // namespace skin
