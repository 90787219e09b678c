#pragma once
// The toolkit's own colours; it uses no others (system colours are named where used).

#include "platform/gdi/types.h"

namespace skin {

constexpr COLORREF kWhite = RGB(255, 255, 255);       // pages, menus, control backgrounds
constexpr COLORREF kBlack = RGB(0, 0, 0);             // text, frame borders
constexpr COLORREF kHeaderGrey = RGB(247, 247, 247);  // dialog header background
constexpr COLORREF kTitleGrey = RGB(158, 158, 158);   // dialog header title
constexpr COLORREF kAccent = RGB(226, 0, 116);        // the line under a dialog header
// Disabled image buttons, check boxes and radio buttons; group box edges; the menu bar where
// its picture cannot be used.
constexpr COLORREF kDisabledGrey = RGB(195, 195, 195);
constexpr COLORREF kButtonArea = RGB(199, 210, 233);  // dialog button area, tab page
constexpr COLORREF kDimText = RGB(127, 127, 127);     // disabled three-piece buttons and menu items
constexpr COLORREF kNavy = RGB(0, 49, 99);            // tab base line and page edge
constexpr COLORREF kHighlight = RGB(102, 153, 204);   // selected menu items and drop-down entries
constexpr COLORREF kDropDownGap = RGB(211, 211, 211);     // between a drop-down list and its edge
constexpr COLORREF kTransparentKey = RGB(192, 192, 192);  // of the tab pictures

}  // namespace skin
