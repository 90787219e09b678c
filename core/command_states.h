#pragma once
// Which of the window's commands are enabled. The window enables or greys a command here; a
// pop-up menu takes these states for its entries just before it opens. Commands that are not
// in the table keep the state their menu gives them.

#include <map>
#include <optional>

#include "platform/user/types.h"

class CommandStates {
public:
    void Enable(UINT command, bool enabled) { states_[command] = enabled; }
    // None when the table does not hold the command.
    std::optional<bool> IsEnabled(UINT command) const;

    // Gives the entries of a pop-up (not its sub-menus, which get their own turn) their states.
    void ApplyTo(HMENU popup) const;
    // WM_INITMENUPOPUP; never takes the message, so that the default handling follows.
    void HandleMessage(UINT message, WPARAM wParam) const;

private:
    std::map<UINT, bool> states_;
};
