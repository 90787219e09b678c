// Dialogs from templates: units, controls, initialisation, the modal loop and its keys.
#include "platform/user/controls/dialog.h"

#include <gtest/gtest.h>

#include "platform/user/controls/button.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/keys.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

// What the dialog procedure saw.
struct Seen {
    // Every message the dialog procedure received, in order.
    std::vector<UINT> messages;
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    std::vector<WORD> commands;
};
// A plain function pointer carries no context, so the procedure records through this pointer. The
// fixture sets it in SetUp and clears it in TearDown; while it is null, the procedure answers
// FALSE to everything.
Seen* seen = nullptr;

// Returning TRUE to WM_INITDIALOG lets the dialog focus the control passed in wParam. IDOK and
// IDCANCEL end the dialog with their own identifier; 42 ends it with 4200, so a result from that
// button cannot be mistaken for its identifier.
INT_PTR recordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!seen) return FALSE;
    seen->messages.push_back(message);
    if (message == WM_INITDIALOG) {
        seen->initFocus = wParam;
        seen->initParam = lParam;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        seen->commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == 42)
            endDialog(hwnd, LOWORD(wParam) == 42 ? 4200 : LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Builds a visible child of 40 by 12 dialog units; at the default base units of {8, 16} that is 80
// by 24 pixels.
resources::DialogControl templateControl(const char* className, const char* text, int id,
                                         DWORD style, int x, int y) {
    resources::DialogControl made;
    made.className = className;
    made.text = text;
    made.id = static_cast<uint16_t>(id);
    made.style = WS_CHILD | WS_VISIBLE | style;
    made.x = x;
    made.y = y;
    made.cx = 40;
    made.cy = 12;
    return made;
}

class DialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        seen = &seen_;
        // The template is 150 by 60 dialog units. The static control has no WS_TABSTOP, so 42,
        // IDOK and IDCANCEL are the tab stops, in that order.
        tmpl_.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        tmpl_.caption = "Dialog";
        tmpl_.cx = 150;
        tmpl_.cy = 60;
        tmpl_.controls = {
            templateControl("STATIC", "Text", 100, SS_LEFT_VALUE, 4, 4),
            templateControl("BUTTON", "Eins", 42, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 40),
            templateControl("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 40),
            templateControl("BUTTON", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 96, 40)};
    }
    void TearDown() override {
        seen = nullptr;
        // Restores the default base units, which DialogUnitsFollowTheBaseUnits changes.
        setDialogBaseUnits({8, 16});
        ControlTest::TearDown();
    }
    static constexpr DWORD SS_LEFT_VALUE = 0;
    Seen seen_;
    resources::DialogTemplate tmpl_;
};

TEST_F(DialogTest, DialogUnitsFollowTheBaseUnits) {
    EXPECT_EQ(dialogBaseUnits(), (SIZE{8, 16}));
    // With {8, 16}, an x unit is 8 / 4 = 2 pixels and a y unit is 16 / 8 = 2 pixels, so every
    // value doubles. With {10, 20}, both become 2.5 pixels, so 100 maps to 250 and 50 to 125.
    EXPECT_EQ(mapDialogRect({4, 8, 100, 50}), (RECT{8, 16, 200, 100}));
    setDialogBaseUnits({10, 20});
    EXPECT_EQ(mapDialogRect({4, 8, 100, 50}), (RECT{10, 20, 250, 125}));
}

TEST_F(DialogTest, AModelessDialogHasItsControlsAndIsInitialised) {
    HWND hwnd = createDialogIndirect(tmpl_, nullptr, recordingDialogProc, 77);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(className(hwnd), WC_DIALOG);
    RECT client{};
    getClientRect(hwnd, &client);
    // 150 by 60 units doubles to 300 by 120 pixels, and OK at (50, 40) lands at (100, 80).
    EXPECT_EQ(client, (RECT{0, 0, 300, 120}));
    HWND first = getDlgItem(hwnd, 42);
    ASSERT_TRUE(first);
    EXPECT_EQ(windowText(getDlgItem(hwnd, IDOK)), "OK");
    RECT place{};
    getWindowRect(getDlgItem(hwnd, IDOK), &place);
    POINT corner{place.left, place.top};
    screenToClient(hwnd, &corner);
    EXPECT_EQ(corner, (POINT{100, 80}));
    EXPECT_EQ(seen_.initFocus, reinterpret_cast<WPARAM>(first));
    EXPECT_EQ(seen_.initParam, 77);
    // The first tab stop, 42, gets the focus and is the wParam of WM_INITDIALOG; BS_DEFPUSHBUTTON
    // makes IDOK the default identifier.
    EXPECT_EQ(getFocus(), first);
    EXPECT_EQ(LOWORD(sendMessage(hwnd, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(HIWORD(sendMessage(hwnd, DM_GETDEFID, 0, 0)), DC_HASDEFID);
    destroyWindow(hwnd);
}

TEST_F(DialogTest, AModalDialogEndsWithItsAnswerAndGivesTheOwnerBack) {
    HWND owner = frame();
    bool ownerDisabled = false;
    // The step runs inside the modal loop, where the owner is seen disabled. It clicks the middle
    // of button 42, which ends the dialog with 4200.
    onIdle({[&](HWND dialog) {
        ownerDisabled = !isWindowEnabled(owner);
        RECT rect{};
        getClientRect(getDlgItem(dialog, 42), &rect);
        headless::click(getDlgItem(dialog, 42), {rect.right / 2, rect.bottom / 2});
    }});
    EXPECT_EQ(dialogBoxIndirect(tmpl_, owner, recordingDialogProc), 4200);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(isWindowEnabled(owner));
    // Nobody answers: the headless loop ends it as cancelled.
    EXPECT_EQ(dialogBoxIndirect(tmpl_, owner, recordingDialogProc), IDCANCEL);
}

TEST_F(DialogTest, KeysMoveTheFocusAndChooseButtons) {
    HWND owner = frame();
    std::vector<int> focusIds;
    // Focus starts on 42. Tab moves it to IDOK, Shift+Tab moves it back to 42, and Return presses
    // the focused button 42 rather than the default OK, giving 4200.
    onIdle({[&](HWND dialog) {
                focusIds.push_back(getDlgCtrlID(getFocus()));
                headless::keyPress(VK_TAB);
                (void)dialog;
            },
            [&](HWND) {
                focusIds.push_back(getDlgCtrlID(getFocus()));
                headless::keyPress(VK_TAB, VK_SHIFT);
            },
            [&](HWND) {
                focusIds.push_back(getDlgCtrlID(getFocus()));
                headless::keyPress(VK_RETURN);  // the focused button
            }});
    EXPECT_EQ(dialogBoxIndirect(tmpl_, owner, recordingDialogProc), 4200);
    EXPECT_EQ(focusIds, (std::vector<int>{42, IDOK, 42}));
    // Escape cancels.
    onIdle({[&](HWND) { headless::keyPress(VK_ESCAPE); }});
    seen_.commands.clear();
    EXPECT_EQ(dialogBoxIndirect(tmpl_, owner, recordingDialogProc), IDCANCEL);
    // Escape reaches the procedure as a single IDCANCEL command.
    EXPECT_EQ(seen_.commands, std::vector<WORD>{IDCANCEL});
}

TEST_F(DialogTest, TheOpenedHookSeesTheDialogBeforeItsLoop) {
    HWND owner = frame();
    HWND opened = nullptr;
    // The hook runs once the dialog is shown and before its loop. Ending the dialog there makes
    // the loop return IDOK at once, and the dialog is destroyed by the time dialogBoxIndirect
    // returns. The previous hook is put back afterwards.
    auto previous = setDialogOpenedHook([&](HWND dialog) {
        opened = dialog;
        EXPECT_TRUE(isWindowVisible(dialog));
        sendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(dialogEnded(dialog));
    });
    EXPECT_EQ(dialogBoxIndirect(tmpl_, owner, recordingDialogProc), IDOK);
    setDialogOpenedHook(previous);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(isWindow(opened));
}

}  // namespace
}  // namespace platform::user::testing
