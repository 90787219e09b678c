#pragma once
// Fixed sizes of the window frame, in pixels (the classic Windows values). The frame that a
// window's styles imply lies between its window rectangle and its client area:
//   sizing frame (WS_THICKFRAME)                                          4 on each side
//   else fixed frame (WS_DLGFRAME, so also WS_CAPTION, or WS_EX_DLGMODALFRAME) 3 on each side
//   else thin border (WS_BORDER)                                          1 on each side
//   caption (all of WS_CAPTION)                                           18 more on top
//   menu bar (a top-level window with a menu)                             19 more on top
//   WS_EX_CLIENTEDGE 2 and WS_EX_STATICEDGE 1 more on each side, inside the rest.

#include "platform/user/types.h"

namespace platform::user::metrics {

constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 18;
constexpr int kMenuBar = 19;
constexpr int kClientEdge = 2;
constexpr int kStaticEdge = 1;

// Two clicks at most this far apart in time and space make a double click.
constexpr uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 2;

}  // namespace platform::user::metrics

namespace platform::user {

// The frame widths on each side for these styles (left, top, right, bottom).
RECT frameInsets(DWORD style, DWORD exStyle, bool hasMenu);
// Grows a client rectangle to the window rectangle that these styles give it.
void adjustWindowRect(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle = 0);

}  // namespace platform::user
