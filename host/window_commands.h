#pragma once
// The kernel's hand on the start window in scripted runs: messages, menu commands, mouse and
// keyboard as a user gives them, and pictures of the window. Each operation lets the window
// system handle what it caused (no time passes) before it returns.

#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/com/variant.h"
#include "platform/user/types.h"

class Kernel;

// A key with the modifiers held around it, as "ctrl+v", "shift+tab", "alt+f4" or "enter".
struct KeyChord {
    std::vector<int> modifiers;  // VK_CONTROL, VK_SHIFT, VK_MENU, in the order given
    int vk = 0;
};
// False with a reason for an unknown name.
bool ParseKeyChord(const std::string& keys, KeyChord& chord, std::string& error);

// The component's main window; 0 while there is none.
HWND MainWindowOf(Kernel& kernel);

// The layout page's call of `method` on its external object, as the page's script makes it
// (see CallByName). Without a page, E_FAIL and `error` says why.
HRESULT CallLayoutPage(Kernel& kernel, const std::string& method,
                       const std::vector<std::string>& args, platform::Variant& result,
                       std::string& error);

// E_FAIL when there is no main window (or, for a key, no window to take it).
HRESULT PostToMainWindow(Kernel& kernel, UINT message, WPARAM wParam, LPARAM lParam);
// A pick of the menu entry `id`: WM_COMMAND (id, 0), no control.
HRESULT ChooseMenuCommand(Kernel& kernel, WORD id);
// A text command, as a bar button or a script item sends it: WM_COMMAND 0 carrying the text.
HRESULT SendTextCommand(Kernel& kernel, const std::string& key);
HRESULT PressKey(const KeyChord& chord);
HRESULT ClickMainWindow(Kernel& kernel, POINT client);
HRESULT MoveOverMainWindow(Kernel& kernel, POINT client);
// The application gains the foreground (its main window comes to the front) or loses it.
HRESULT ActivateApplication(Kernel& kernel, bool active);

// Presses the push button `caption` of the open dialog as a user would: a click in its middle.
// E_FAIL with a reason when no dialog is open or it has no such button.
HRESULT AnswerDialog(HWND dialog, const std::string& caption, std::string& error);

// A PNG of the main window as it is painted now; a relative `path` lies in the user root.
// On success `written` is the file's full path; on failure `error` says why.
HRESULT WriteScreenshot(Kernel& kernel, const std::string& path, std::string& written,
                        std::string& error);
// The same of the whole desktop as the screen would show it: every shown top-level window in
// z-order over a plain background.
HRESULT WriteDesktopScreenshot(const std::string& path, std::string& written, std::string& error);
