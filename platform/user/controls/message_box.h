#pragma once
// The message box: a modal window with a text, an optional icon and a row of buttons, with
// the Windows styles and answers.
//
// messageBox shows the box centred over its owner (or the work area), disables the owner and
// runs its own message loop until a button is chosen: clicked, Enter (the focused button, or
// the default one), Escape or closing (Cancel; OK when OK is the only button; nothing when the
// box has no way to cancel), or its mnemonic letter. The owner is enabled again before the box
// goes, and the answer (IDOK, IDCANCEL ...) is returned.
//
// Nobody waits forever: a hook (setMessageBoxHook) sees every box first and may answer it
// without showing it, and the owner gets WM_ENTERIDLE (MSGF_DIALOGBOX, the box) whenever the
// box's loop has nothing to do, where a test may queue input. On the headless display a box
// whose loop finds nothing to do after that ends as if it were cancelled (with its default
// button when it cannot be cancelled), and the debugger output tells so.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/types.h"

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// The default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Answers, which are also the identifiers of the buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

namespace platform::user {

// The answer; 0 when the box could not be shown (an unknown button set, an owner of another
// thread) or was destroyed from outside.
int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
// With captions of its own for the buttons of `type`, in their order; buttons without one keep
// the standard caption.
int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type,
               const std::vector<std::string>& buttonTexts);

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    std::vector<std::string> buttonTexts;  // empty: the standard captions
};
// Returns an answer to end the box at once without showing it, or nullopt to show it.
using MessageBoxHook = std::function<std::optional<int>(const MessageBoxRequest&)>;
// Process-wide; returns the hook it replaces. Null removes it.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

}  // namespace platform::user
