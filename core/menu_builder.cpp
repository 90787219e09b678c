#include "core/menu_builder.h"

#include "platform/user/controls/menu.h"
#include "platform/user/window.h"
#include "resources/resource_ids.h"

void MenuBuilder::ApplyAutoDialerState(HRESULT state) {
    HMENU menu =
        window_ && platform::user::isWindow(window_) ? platform::user::getMenu(window_) : nullptr;
    if (!menu) return;
    if (state == kAutoDialerOn)
        platform::user::enableMenuItem(menu, ID_AUTODIAL_PAUSE, MF_BYCOMMAND | MF_ENABLED);
    else if (state == kAutoDialerOff)
        platform::user::enableMenuItem(menu, ID_AUTODIAL_PAUSE, MF_BYCOMMAND | MF_GRAYED);
}
