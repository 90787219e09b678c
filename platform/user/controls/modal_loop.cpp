/*
 * Lets a modal loop idle: it sends WM_ENTERIDLE to a live owner, returns true at once if a message
 * is then waiting, and otherwise returns what the display's wait returns.
 */
#include "platform/user/controls/modal_loop.h"

#include "platform/display/display.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"

namespace platform::user::detail {

bool waitInModalLoop(HWND owner, WPARAM reason, HWND modalWindow) {
    if (owner != nullptr && isWindow(owner)) {
        sendMessage(owner, WM_ENTERIDLE, reason, reinterpret_cast<LPARAM>(modalWindow));
    }
    MSG msg;
    if (peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return true;
    return display::current()->waitInModalLoop();
}

}  // namespace platform::user::detail
