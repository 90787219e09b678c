/*
 * Installs a dialog-opened hook for as long as the object lives and puts the earlier hook back
 * when it is destroyed. Each time a dialog opens, Opened walks the dialog's child windows. It
 * records the owner, caption, message text and button captions in a ShownDialog. It then clicks
 * the button whose offset from kFirstButtonId equals the chosen answer and runs the event loop
 * until idle, so the click is handled before the hook returns. Tests read Shown() afterwards and
 * may change the answer between dialogs.
 */
#pragma once
// Message dialogs answered as they open, as a user would answer them: what each showed is
// recorded (owner, caption, message, button captions) and the chosen button is clicked.

#include <string>
#include <vector>

#include "core/message_dialog.h"
#include "platform/display/headless.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/event_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/button_text.h"

namespace testing_main_window {

struct ShownDialog {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    std::vector<std::string> buttonTexts;
};

class DialogAnswers {
public:
    // `answer`: the index of the button to click; -1 leaves the dialog to itself.
    explicit DialogAnswers(int answer = 0)
        : answer_(answer),
          previous_(platform::user::setDialogOpenedHook([this](HWND dialog) { Opened(dialog); })) {}
    ~DialogAnswers() { platform::user::setDialogOpenedHook(previous_); }
    // Copying is disabled because the installed hook captures this; a copy would leave the hook
    // calling into the original.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void SetAnswer(int answer) { answer_ = answer; }
    const std::vector<ShownDialog>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

private:
    void Opened(HWND dialog) {
        namespace user = platform::user;
        ShownDialog seen;
        seen.owner = user::getParent(dialog);
        seen.caption = user::windowText(dialog);
        HWND answerButton = nullptr;
        for (HWND child = user::getWindow(dialog, GW_CHILD); child;
             child = user::getWindow(child, GW_HWNDNEXT)) {
            const int id = user::getDlgCtrlID(child);
            if (id == kMessageTextId) seen.text = user::windowText(child);
            // Button ids count up from kFirstButtonId, so with answer_ 1 the button with id
            // kFirstButtonId + 1 is clicked; with -1 no offset matches and the dialog is left
            // open.
            if (id >= kFirstButtonId && user::className(child) == WC_BUTTON) {
                // Only the text before the first '#' of a button's caption is kept.
                seen.buttonTexts.push_back(skin::SplitFields(user::windowText(child), '#')[0]);
                if (id - kFirstButtonId == answer_) answerButton = child;
            }
        }
        shown_.push_back(seen);
        if (!answerButton) return;
        RECT rect{};
        user::getClientRect(answerButton, &rect);
        // Clicks the middle of the button, e.g. a client rect of 80 by 24 gives the point (40,
        // 12).
        platform::display::headless::click(answerButton, {rect.right / 2, rect.bottom / 2});
        // Drains the loop so the click's effects, such as closing the dialog, have happened before
        // the test goes on.
        user::runUntilIdle();
    }

    int answer_;
    std::vector<ShownDialog> shown_;
    platform::user::DialogOpenedHook previous_;
};

}  // namespace testing_main_window
