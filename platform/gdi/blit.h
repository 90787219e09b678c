#pragma once
// Copying pixels between DCs. Coordinates are logical in each DC; the destination's clip
// applies, and source pixels outside the source's surface leave their destination untouched.
// Stretching takes the nearest pixel: destination column i of w takes source column
// floor(i * sourceWidth / w) (rows alike).

#include "platform/gdi/types.h"

// Raster operations (destination D, source S, pattern P: the destination's selected brush).
constexpr DWORD SRCCOPY = 0x00CC0020;     // S
constexpr DWORD SRCPAINT = 0x00EE0086;    // D | S
constexpr DWORD SRCAND = 0x008800C6;      // D & S
constexpr DWORD SRCINVERT = 0x00660046;   // D ^ S
constexpr DWORD NOTSRCCOPY = 0x00330008;  // ~S
constexpr DWORD DSTINVERT = 0x00550009;   // ~D
constexpr DWORD PATCOPY = 0x00F00021;     // P
constexpr DWORD PATINVERT = 0x005A0049;   // D ^ P
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

namespace platform::gdi {

// False for a dead DC, an unknown operation, or a negative size.
bool bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
bool stretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// A stretched copy that leaves the destination alone where the source has the key colour.
bool transparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, COLORREF key);
// Operations without a source: PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS.
bool patBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

}  // namespace platform::gdi
