#pragma once
// The status bar ("msctls_statusbar32"): a strip of parts along the bottom of its parent, each
// with a text, an icon and a tool tip, with the Windows messages and values.
//
// Parts: SB_SETPARTS takes the right edge of each part in client coordinates; -1 reaches the
// right border. Part i spans from the previous part's right edge + 2 (0 for the first) to its
// own right edge, and vertically the bar's height less a 2-pixel border above and below
// (SB_GETRECT). A new bar has one part reaching the right border.
//
// Texts are kept exactly as given (up to 65535 bytes), trailing blanks included, and drawn on
// one line clipped to their part, after the part's icon: what comes before a first tab
// left-aligned, what follows it centred, what follows a second tab right-aligned (unless
// SBT_NOTABPARSING). SBT_NOBORDERS draws the part flat, SBT_POPOUT raised, otherwise it is
// sunken. Owner-drawn parts (SBT_OWNERDRAW) are not offered: such a SB_SETTEXT fails.
//
// Height: the font's line + 2 pixels (16 at least) between the borders, or the minimum given
// with SB_SETMINHEIGHT if that is more (so the bar is at least that + 4 high). Unless
// CCS_NORESIZE or CCS_NOPARENTALIGN, the bar spans its parent's client width at the bottom
// (the top with CCS_TOP) and places itself again on WM_SIZE, which its parent passes on when
// it changes size, and when its font or minimum height changes.
//
// Tool tips (SBARS_TOOLTIPS): when the pointer rests 500 ms over a part that has a tool tip
// text and shows only an icon or a text wider than the part, the tip shows below the pointer
// until the pointer leaves the part, or for 5 s.

#include <string>

#include "platform/user/types.h"

constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";

// Common-control styles.
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD SBARS_SIZEGRIP = 0x00000100;
constexpr DWORD SBARS_TOOLTIPS = 0x00000800;

// Messages; texts are 8-bit (UTF-8) except with SB_SETTIPTEXTW (UTF-16).
constexpr UINT SB_SETTEXT = 0x0401;        // wParam: part | drawing type, lParam: the text
constexpr UINT SB_GETTEXT = 0x0402;        // wParam: part, lParam: a buffer large enough
constexpr UINT SB_GETTEXTLENGTH = 0x0403;  // both answer MAKELONG(length, drawing type)
constexpr UINT SB_SETPARTS = 0x0404;       // wParam: count (1 to 256), lParam: const int*
constexpr UINT SB_GETPARTS = 0x0406;       // wParam: room, lParam: int*; returns the count
constexpr UINT SB_GETBORDERS = 0x0407;     // lParam: int[3]: horizontal, vertical, between
constexpr UINT SB_SETMINHEIGHT = 0x0408;   // wParam: pixels between the borders
constexpr UINT SB_GETRECT = 0x040A;        // wParam: part, lParam: RECT*
constexpr UINT SB_SETICON = 0x040F;        // wParam: part, lParam: HICON (the caller keeps it)
constexpr UINT SB_SETTIPTEXT = 0x0410;     // wParam: part, lParam: the text
constexpr UINT SB_SETTIPTEXTW = 0x0411;    // lParam: a 0-terminated UTF-16 text
constexpr UINT SB_GETTIPTEXT = 0x0412;     // wParam: MAKEWPARAM(part, buffer size), lParam
constexpr UINT SB_GETICON = 0x0414;        // wParam: part

// Drawing types in the high byte of SB_SETTEXT's wParam.
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_RTLREADING = 0x0400;
constexpr UINT SBT_NOTABPARSING = 0x0800;
constexpr UINT SBT_OWNERDRAW = 0x1000;

namespace platform::user {

// A status bar as the child `id` of `parent`, with `text` in its first part.
HWND createStatusBar(DWORD style, std::string_view text, HWND parent, UINT id);
// The whole text of a part; empty for a missing part.
std::string statusBarText(HWND bar, int part);
std::string statusBarTipText(HWND bar, int part);

}  // namespace platform::user
