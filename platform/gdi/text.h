#pragma once
// Drawing text with the DC's font, text colour and background mode. Text is UTF-8; invalid
// bytes show as replacement characters.

#include <string_view>

#include "platform/gdi/types.h"

// Format flags of drawText.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;  // single line only
constexpr UINT DT_BOTTOM = 0x00000008;   // single line only
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;  // bits 8-15 hold the tab width in characters
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;  // fonts here have no external leading
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;  // single line, or each line without DT_WORDBREAK
constexpr UINT DT_HIDEPREFIX = 0x00100000;

namespace platform::gdi {

// Draws text into `rect` (logical coordinates) and returns the height of the text; with
// DT_VCENTER or DT_BOTTOM, the distance from rect.top to the bottom of the text. 0 on failure.
//
// Lines break at line feeds (CR LF counts as one) unless DT_SINGLELINE; DT_WORDBREAK also wraps
// words at the right edge. Lines are aligned one by one (DT_CENTER, DT_RIGHT). "&" marks the
// next character as the mnemonic (underlined; "&&" shows one "&") unless DT_NOPREFIX;
// DT_HIDEPREFIX drops the marks without underlining. DT_EXPANDTABS expands tabs to stops every
// 8 average character widths (with DT_TABSTOP: every (format >> 8) & 0xFF); otherwise a tab
// shows as a space. Text is clipped to `rect` unless DT_NOCLIP. With DT_CALCRECT nothing is
// drawn: rect.right and rect.bottom are set to fit the text (wrapped at the given width with
// DT_WORDBREAK). In OPAQUE mode each line's box is filled with the background colour first.
int drawText(HDC dc, std::string_view text, RECT& rect, UINT format);

// One line with its top-left corner at (x, y), no prefix or tab processing.
bool textOut(HDC dc, int x, int y, std::string_view text);

}  // namespace platform::gdi
