#pragma once
// The main window's keyboard shortcuts. The host owns the message loop, so the window catches
// them in its message hook, before the accelerator table: a key pressed while Ctrl is held
// posts WM_COMMAND with the shortcut's command identifier.

#include <optional>

#include "platform/user/types.h"

// The command of Ctrl + `virtualKey`, or none when that is no shortcut.
std::optional<WORD> ShortcutCommand(WPARAM virtualKey);
