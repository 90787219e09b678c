#pragma once
// Small drawing steps the skinned windows share. Each makes its brushes, pens and memory DCs
// for the one call and releases them before it returns; a null bitmap draws nothing.

#include <functional>
#include <span>

#include "platform/gdi/types.h"
#include "platform/user/types.h"

namespace skin {

// Answers WM_PAINT: `paint` draws into the window's paint DC between begin and end.
void PaintWindow(HWND hwnd, const std::function<void(HDC)>& paint);
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A pattern brush of `tile`, repeating from the DC's brush origin.
void FillPattern(HDC dc, const RECT& rect, HBITMAP tile);
// The bitmap at its natural size with its top-left corner at (x, y).
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// The part (sourceX, sourceY, width x height) of the bitmap at (x, y).
void DrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX,
                    int sourceY);
// The whole bitmap stretched over width x height at (x, y).
void StretchBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// A one-pixel frame: `topLeft` along the top and left edges, `bottomRight` along the others.
void FrameEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// A one-pixel polyline (every point but the last drawn).
void DrawPolyline(HDC dc, std::span<const POINT> points, COLORREF colour);
// The bitmap's size; (0, 0) for none.
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace skin
