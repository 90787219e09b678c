#pragma once
// The built-in "STATIC" class: text, icons, bitmaps, rectangles and owner-drawn statics, with
// the Windows styles and messages.
//
// Text statics draw their window text on the background that the parent gives with
// WM_CTLCOLORSTATIC (the button face when it gives none), aligned by SS_LEFT, SS_CENTER or
// SS_RIGHT and wrapped at words (SS_LEFTNOWORDWRAP and SS_SIMPLE do not wrap), "&" marking a
// mnemonic unless SS_NOPREFIX. SS_ICON and SS_BITMAP show the image set with STM_SETICON or
// STM_SETIMAGE and take its size, or centre it with SS_CENTERIMAGE. SS_OWNERDRAW statics are
// drawn by the parent through WM_DRAWITEM (ODT_STATIC). With SS_NOTIFY a press sends the
// parent WM_COMMAND with STN_CLICKED (STN_DBLCLK for a double click).
//
// The class has the styles CS_DBLCLKS | CS_PARENTDC, no cursor of its own and no background
// brush; superclasses take them over through classInfo.

#include "platform/user/types.h"

constexpr const char* WC_STATIC = "Static";

constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_BLACKRECT = 0x00000004;
constexpr DWORD SS_GRAYRECT = 0x00000005;
constexpr DWORD SS_WHITERECT = 0x00000006;
constexpr DWORD SS_BLACKFRAME = 0x00000007;
constexpr DWORD SS_GRAYFRAME = 0x00000008;
constexpr DWORD SS_WHITEFRAME = 0x00000009;
constexpr DWORD SS_USERITEM = 0x0000000A;
constexpr DWORD SS_SIMPLE = 0x0000000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD SS_OWNERDRAW = 0x0000000D;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_ENHMETAFILE = 0x0000000F;
constexpr DWORD SS_ETCHEDHORZ = 0x00000010;
constexpr DWORD SS_ETCHEDVERT = 0x00000011;
constexpr DWORD SS_ETCHEDFRAME = 0x00000012;
constexpr DWORD SS_TYPEMASK = 0x0000001F;
constexpr DWORD SS_NOPREFIX = 0x00000080;
constexpr DWORD SS_NOTIFY = 0x00000100;
constexpr DWORD SS_CENTERIMAGE = 0x00000200;
constexpr DWORD SS_RIGHTJUST = 0x00000400;
constexpr DWORD SS_SUNKEN = 0x00001000;

constexpr UINT STM_SETICON = 0x0170;  // wParam: the icon; returns the previous one
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;  // wParam: IMAGE_BITMAP or IMAGE_ICON, lParam: the image
constexpr UINT STM_GETIMAGE = 0x0173;

constexpr WPARAM IMAGE_BITMAP = 0;
constexpr WPARAM IMAGE_ICON = 1;

constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD STN_ENABLE = 2;
constexpr WORD STN_DISABLE = 3;
