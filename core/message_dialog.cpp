#include "core/message_dialog.h"

#include <algorithm>
#include <string>

#include "platform/user/controls/message_box.h"
#include "support/texts.h"

int ShowMessageDialog(HWND owner, uint32_t titleText, uint32_t messageText, uint32_t buttonsText,
                      int defaultButton) {
    std::string title;
    std::string message;
    std::string buttons;
    LoadText(title, titleText);
    LoadText(message, messageText);
    LoadText(buttons, buttonsText);
    const std::string caption = title.substr(0, title.find('#'));
    const auto count = std::count(buttons.begin(), buttons.end(), '|') + 1;
    const UINT type = count >= 2 ? (defaultButton == 1 ? MB_YESNO | MB_DEFBUTTON2 : MB_YESNO)
                                 : MB_OK;
    switch (platform::user::messageBox(owner, message, caption, type)) {
        case IDOK:
        case IDYES:
            return 0;
        case IDNO:
            return 1;
        default:
            return defaultButton;
    }
}
