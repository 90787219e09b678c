#pragma once
// Where the main window's WM_COMMAND goes: clicks of bar buttons, menu entries and page links,
// the window's shortcuts and the internal commands. The identifier is the low word of wParam,
// the notification the high word; lParam is the control, or a command key text. Until the
// command logic is built, routing finds no command and nothing happens.

#include "core/command_table.h"
#include "platform/user/types.h"

class CommandRouter {
public:
    explicit CommandRouter(const CommandTable& commands) : commands_(commands) {}

    void Route(HWND window, WPARAM wParam, LPARAM lParam);

private:
    const CommandTable& commands_;
};
