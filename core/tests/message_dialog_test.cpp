// The message dialog: a dressed dialog on template 103 with the message, the buttons in the
// order given at the right of the button area, the default button focused.
#include "core/message_dialog.h"

#include <gtest/gtest.h>

#include "core/tests/dialog_answers.h"
#include "core/tests/main_window_fixture.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;
namespace headless = platform::display::headless;

using MessageDialogTest = MainWindowTest;

// Gets the child's rectangle in screen coordinates and maps both corners into the dialog's client
// coordinates with one two-point call, so the results compare directly with the dialog's
// getClientRect.
RECT childRect(HWND dialog, int id) {
    RECT rect{};
    user::getWindowRect(user::getDlgItem(dialog, id), &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    user::mapWindowPoints(nullptr, dialog, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

TEST_F(MessageDialogTest, ButtonsStandRightInOrderAndTheDefaultHasTheFocus) {
    CreateReady();
    HWND seen = nullptr;
    RECT client{}, first{}, second{}, third{}, message{};
    HWND focused = nullptr;
    HWND defaultButton = nullptr;
    // Every measurement is taken inside the hook while the dialog is open, because its windows are
    // gone once it returns (the check on `seen` below relies on that); Escape is pressed and the
    // loop run until idle so the dialog handles the key before the hook returns.
    auto previous = user::setDialogOpenedHook([&](HWND dialog) {
        seen = dialog;
        user::getClientRect(dialog, &client);
        first = childRect(dialog, kFirstButtonId);
        second = childRect(dialog, kFirstButtonId + 1);
        third = childRect(dialog, kFirstButtonId + 2);
        message = childRect(dialog, kMessageTextId);
        focused = user::getFocus();
        // The buttons take consecutive ids in the order given, so the default index 1 ("Zwei") is
        // kFirstButtonId + 1.
        defaultButton = user::getDlgItem(dialog, kFirstButtonId + 1);
        // Only the part of "Titel#Kopfzeile" before the '#' becomes the window caption.
        EXPECT_EQ(user::windowText(dialog), "Titel");
        headless::keyPress(VK_ESCAPE);
        user::runUntilIdle();
    });
    const int answer = ShowMessageDialog(hwnd(), "Titel#Kopfzeile", "Erste Zeile\nZweite Zeile",
                                         {"Eins", "Zwei", "Drei"}, 1);
    user::setDialogOpenedHook(previous);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, 1);  // cancelled: the default
    EXPECT_EQ(focused, defaultButton);
    EXPECT_LT(first.right, second.left);
    EXPECT_LT(second.right, third.left);
    // These are exact pixel distances from the client edges, so a change in the button area's
    // margins breaks these two checks.
    EXPECT_EQ(third.right, client.right - 45);
    EXPECT_EQ(first.top, client.bottom - 62);
    // The message stands on the page, below the header; two lines high.
    EXPECT_EQ(message.left, 12 + 12);
    EXPECT_GT(message.bottom - message.top, 20);
    // After the dialog ends its window must be destroyed and the owner must be enabled again.
    EXPECT_FALSE(user::isWindow(seen));
    EXPECT_TRUE(user::isWindowEnabled(hwnd()));
}

// DialogAnswers clicks the button with the given index in the next dialog and records it; with no
// default (-1) the answer is the clicked index, e.g. clicking 2 gives 2.
TEST_F(MessageDialogTest, TheChosenButtonIsTheAnswer) {
    CreateReady();
    const struct {
        int click;
        int answer;
    } cases[] = {{0, 0}, {2, 2}};
    for (auto c : cases) {
        DialogAnswers answers(c.click);
        EXPECT_EQ(ShowMessageDialog(hwnd(), "Titel", "Text", {"A", "B", "C"}, -1), c.answer);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].buttonTexts, (std::vector<std::string>{"A", "B", "C"}));
    }
}

// With a help topic a help button takes id kFirstButtonId + 1, after the single "OK" at
// kFirstButtonId; clicking it must not end the dialog, and only the later OK click returns 0.
TEST_F(MessageDialogTest, TheHelpButtonStandsLeftAndLeavesTheDialogOpen) {
    CreateReady();
    RECT help{}, only{};
    bool openAfterHelp = false;
    auto previous = user::setDialogOpenedHook([&](HWND dialog) {
        help = childRect(dialog, kFirstButtonId + 1);
        only = childRect(dialog, kFirstButtonId);
        user::sendMessage(dialog, WM_COMMAND, MAKEWPARAM(kFirstButtonId + 1, BN_CLICKED), 0);
        user::runUntilIdle();
        openAfterHelp = !user::dialogEnded(dialog);
        user::sendMessage(dialog, WM_COMMAND, MAKEWPARAM(kFirstButtonId, BN_CLICKED), 0);
    });
    const MessageHelp topic{"Hilfe", "Verbindung.htm"};
    const int answer = ShowMessageDialog(hwnd(), "Titel", "Text", {"OK"}, 0, &topic);
    user::setDialogOpenedHook(previous);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(openAfterHelp);
    // The help button sits at a fixed 42 pixels from the left, to the left of the other buttons.
    EXPECT_EQ(help.left, 42);
    EXPECT_LT(help.right, only.left);
}

}  // namespace
}  // namespace testing_main_window
