/*
 * Keeps a map from command identifier to enabled flag. On WM_INITMENUPOPUP the pop-up's entries
 * are walked by position, and only entries whose identifier is in the map are enabled or greyed;
 * all others keep the state their menu gives them.
 */
#include "core/command_states.h"

#include "platform/user/controls/menu.h"
#include "platform/user/messages.h"

namespace user = platform::user;

std::optional<bool> CommandStates::IsEnabled(UINT command) const {
    auto it = states_.find(command);
    if (it == states_.end()) return std::nullopt;
    return it->second;
}

void CommandStates::ApplyTo(HMENU popup) const {
    const int count = user::getMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        auto state = IsEnabled(user::getMenuItemId(popup, position));
        if (!state) continue;
        user::enableMenuItem(popup, static_cast<UINT>(position),
                             MF_BYPOSITION | (*state ? MF_ENABLED : MF_GRAYED));
    }
}

void CommandStates::HandleMessage(UINT message, WPARAM wParam) const {
    if (message == WM_INITMENUPOPUP) ApplyTo(reinterpret_cast<HMENU>(wParam));
}
