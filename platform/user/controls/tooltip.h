#pragma once
// Inside the built-in controls: the tool tip window ("tooltips_class32") that controls show
// their tips in. A top-most pop-up that never takes the activation: a pale yellow box with a
// dark border and the text (line feeds break lines) 4 pixels in from the sides, 2 from the
// top and bottom.

#include <string_view>

#include "platform/user/types.h"

namespace platform::user::detail {

// A hidden tip window owned by the top-level window of `control`.
HWND createTipWindow(HWND control);
// Shows the text with the tip's top-left corner at a screen point, moved as needed to stay on
// the screen; `avoidY` is a screen row (the pointer's) that it goes above if it cannot stay
// below.
void showTip(HWND tip, std::string_view text, POINT screen, int avoidY);
void hideTip(HWND tip);

}  // namespace platform::user::detail
