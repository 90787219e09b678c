#include "core/keyboard_shortcuts.h"

#include "resources/resource_ids.h"

namespace {

struct Shortcut {
    WPARAM key;
    WORD command;
};

// Ctrl+I, E, B, C and M run the menu entries that name the layout page's commands; Ctrl+V
// connects. Ctrl+N opens the newsticker, as its menu entry and accelerator say.
constexpr Shortcut kShortcuts[] = {
    {'I', ID_APP_INTERNET}, {'E', ID_APP_EMAIL}, {'B', ID_APP_PHOTO},  {'C', ID_APP_MESSENGER},
    {'M', ID_APP_SMS},      {'V', ID_CONNECT},   {'N', ID_NEWSTICKER},
};

}  // namespace

std::optional<WORD> ShortcutCommand(WPARAM virtualKey) {
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.key == virtualKey) return shortcut.command;
    }
    return std::nullopt;
}
