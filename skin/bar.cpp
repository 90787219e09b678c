/*
 * Gives each bar its row in the main window's stack, and posts its commands to the main window.
 * When a post fails, the text attached to it is freed here.
 */
#include "skin/bar.h"

#include "platform/user/message_text.h"
#include "platform/user/messaging.h"
#include "platform/user/window_pos.h"

namespace user = platform::user;

namespace skin {

int Bar::Layout(RECT& area, int y) {
    const int height = Height();
    place_ = PlaceIn({area.left, area.top + y, area.right, area.top + y + height});
    if (Window()) {
        user::setWindowPos(Window(), nullptr, place_.left, place_.top, place_.right - place_.left,
                           place_.bottom - place_.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // For example, a 40-pixel bar laid out at y 10 gets the row from top + 10 to top + 50, and
    // Layout returns 50.
    area.bottom += height;
    return y + height;
}

void Bar::PostCommand(WPARAM wParam, LPARAM lParam) const {
    if (user::postMessage(commands_, WM_COMMAND, wParam, lParam)) return;
    // Nobody to take the text.
    if (lParam) user::takeMessageText(static_cast<uintptr_t>(lParam));
}

LPARAM Bar::PostedText(const std::string& text) {
    return static_cast<LPARAM>(user::makeMessageText(text));
}

}  // namespace skin
