#pragma once
// The component's message dialog: a title (window caption and header title, separated by
// "#"), a message and a row of buttons whose captions are one text with "|" between them, all
// texts of the resource library. Until the skinned dialog exists it is the platform's message
// box with the caption, the message and the buttons with their captions: one button answers
// like OK, two like Yes and No.

#include <cstdint>

#include "platform/user/types.h"

// The index of the chosen button (0 for the first); `defaultButton` when the dialog is
// cancelled or cannot be shown.
int ShowMessageDialog(HWND owner, uint32_t titleText, uint32_t messageText, uint32_t buttonsText,
                      int defaultButton = -1);
