#include "core/message_dialog.h"

#include <string>
#include <vector>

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
    std::vector<std::string> captions;
    for (size_t start = 0;;) {
        const size_t bar = buttons.find('|', start);
        captions.push_back(buttons.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    const UINT type = captions.size() >= 2
                          ? (defaultButton == 1 ? MB_YESNO | MB_DEFBUTTON2 : MB_YESNO)
                          : MB_OK;
    switch (platform::user::messageBox(owner, message, caption, type, captions)) {
        case IDOK:
        case IDYES:
            return 0;
        case IDNO:
            return 1;
        default:
            return defaultButton;
    }
}
