#pragma once
// The component's message dialog: a dressed dialog on template 103 with a title (window
// caption and header title, separated by "#"), a message and a row of buttons whose captions
// are one text with "|" between them. The buttons stand at the right of the button area in the
// order given; the chosen one's index is the answer.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/types.h"

// The index of the chosen button (0 for the first); `defaultButton` when the dialog is
// cancelled or cannot be shown. The default button, when it names one, has the focus.
int ShowMessageDialog(HWND owner, uint32_t titleText, uint32_t messageText, uint32_t buttonsText,
                      int defaultButton = -1);
// A help button: its caption and the help topic it opens, leaving the dialog open.
struct MessageHelp {
    std::string caption;
    std::string topic;
};
// The help button, when given, stands last and at the left of the button area.
int ShowMessageDialog(HWND owner, const std::string& title, const std::string& message,
                      const std::vector<std::string>& captions, int defaultButton = -1,
                      const MessageHelp* help = nullptr);

// The message's label in the dialog; the first button is kFirstButtonId, the next one up.
constexpr int kMessageTextId = 1002;
constexpr int kFirstButtonId = 10;
