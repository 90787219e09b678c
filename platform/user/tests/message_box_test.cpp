/*
 * Drives the modal message box through its shown path, its keys, its unanswered end on the
 * headless display, its hook and its failures. Each test queues steps with onIdle that run against
 * the box whenever its modal loop goes idle, then calls messageBox, which returns once a step, the
 * headless end or the hook has answered. stepsLeft afterwards shows that every queued step was
 * used. The fixture gives each test one owner frame, and TearDown clears the message-box hook and
 * the debug-output capture so neither outlives its test.
 */
#include "platform/user/controls/message_box.h"

#include <gtest/gtest.h>

#include "platform/system/debug_output.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

// The box of the help command: "Help file missing: %s", "Tamsuite", MB_ICONERROR | MB_OK.
constexpr UINT kHelpMissing = 16;
// Ties the literal to the flags it stands for, so the hook test's check of the request's type
// compares like with like.
static_assert(kHelpMissing == (MB_ICONERROR | MB_OK));

class MessageBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Every box is owned by this frame; spanning 200..600 by 200..500, its centre is (400,
        // 350), which the centring check relies on.
        owner_ = frame({200, 200, 600, 500});
    }
    void TearDown() override {
        // Cleared here rather than inside a test, so a failing ASSERT that returns early still
        // leaves no hook or capture behind.
        setMessageBoxHook(nullptr);
        setDebugOutputCapture(nullptr);
        ControlTest::TearDown();
    }
    // A box's buttons are its dialog items, found by the command ID each one answers with.
    static HWND buttonOf(HWND box, int id) { return getDlgItem(box, id); }

    HWND owner_ = nullptr;
};

TEST_F(MessageBoxTest, AClickOnAButtonAnswersAndTheOwnerComesBack) {
    HWND shown = nullptr;
    // This step runs inside messageBox's modal loop, so the owner is still disabled and the box
    // active; the click at the end is what lets messageBox return IDOK.
    onIdle({[&](HWND box) {
        shown = box;
        EXPECT_EQ(className(box), "DashportMessageBox");
        EXPECT_EQ(windowText(box), "Tamsuite");
        EXPECT_FALSE(isWindowEnabled(owner_));
        EXPECT_EQ(getActiveWindow(), box);
        HWND ok = buttonOf(box, IDOK);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(windowText(ok), "OK");
        // The lone OK button takes the focus when the box shows.
        EXPECT_EQ(getFocus(), ok);
        EXPECT_EQ(buttonOf(box, IDCANCEL), nullptr);
        // Centred over the owner.
        RECT rect{};
        getWindowRect(box, &rect);
        // Owner centre: (200 + 600) / 2 = 400 and (200 + 500) / 2 = 350; a tolerance of 1 absorbs
        // rounding of an odd width or height.
        EXPECT_NEAR((rect.left + rect.right) / 2, 400, 1);
        EXPECT_NEAR((rect.top + rect.bottom) / 2, 350, 1);
        // The error icon: a red disc at the top left.
        EXPECT_EQ(headless::pixel(box, 11 + 16, 11 + 3), RGB(204, 0, 0));
        EXPECT_EQ(headless::pixel(box, 11 + 16, 11 + 16), RGB(255, 255, 255));  // the cross
        headless::click(ok, {10, 10});
    }});
    EXPECT_EQ(messageBox(owner_, "Help file missing: /opt/Dashport.chm", "Tamsuite", kHelpMissing),
              IDOK);
    // The one step was consumed, so the answer came from the click and not from the box ending
    // unanswered.
    EXPECT_EQ(stepsLeft(), 0u);
    // shown was captured inside the step; by the time messageBox returns, that box is destroyed.
    EXPECT_FALSE(isWindow(shown));
    EXPECT_TRUE(isWindowEnabled(owner_));
    EXPECT_EQ(getActiveWindow(), owner_);
    // The modal loop tells the owner it is idling with WM_ENTERIDLE, and MSGF_DIALOGBOX marks it
    // as a dialog's loop.
    auto idle = messageLog().only({WM_ENTERIDLE});
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(idle[0].wParam, MSGF_DIALOGBOX);
}

TEST_F(MessageBoxTest, KeysAnswerAsInADialog) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<std::pair<int, int>> keys;  // (key, modifier)
        int answer;
    };
    // In the Escape-without-Cancel case Escape leaves the box open, so 'N' must follow to end it;
    // MB_DEFBUTTON2 on MB_YESNO makes No, the second button, the default.
    const Case cases[] = {
        {"Enter takes the default button", MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, 0}}, IDNO},
        {"Enter takes the focused button", MB_OKCANCEL, {{VK_TAB, 0}, {VK_RETURN, 0}}, IDCANCEL},
        {"space clicks the focused button", MB_OKCANCEL, {{VK_RIGHT, 0}, {VK_SPACE, 0}}, IDCANCEL},
        {"Escape cancels", MB_YESNOCANCEL, {{VK_ESCAPE, 0}}, IDCANCEL},
        {"Escape is OK when OK is alone", MB_OK, {{VK_ESCAPE, 0}}, IDOK},
        {"Escape does nothing without Cancel", MB_YESNO, {{VK_ESCAPE, 0}, {'N', 0}}, IDNO},
        {"a mnemonic chooses", MB_ABORTRETRYIGNORE, {{'I', 0}}, IDIGNORE},
        {"Alt+F4 closes as Cancel", MB_RETRYCANCEL, {{VK_F4, VK_MENU}}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One key at each idle: keys go to the focus of the moment they are pressed.
        std::vector<Step> steps;
        for (auto [key, modifier] : c.keys) {
            // key and modifier are captured by value because the step runs later, after this
            // iteration's bindings are gone.
            steps.push_back([key, modifier](HWND) { headless::keyPress(key, modifier); });
        }
        onIdle(steps);
        EXPECT_EQ(messageBox(owner_, "Sure?", "Question", c.type | MB_ICONQUESTION), c.answer);
        // The owner is enabled again after every box, so each case starts from the same state.
        EXPECT_TRUE(isWindowEnabled(owner_));
    }
}

TEST_F(MessageBoxTest, ButtonsMayCarryCaptionsOfTheirOwn) {
    onIdle({[&](HWND box) {
        EXPECT_EQ(windowText(buttonOf(box, IDYES)), "&Ja");
        EXPECT_EQ(windowText(buttonOf(box, IDNO)), "&Nein");
        headless::keyPress('N', 0);  // the caption's mnemonic
    }});
    // The captions go to Yes then No in order; the surplus third entry does not keep the box from
    // showing.
    EXPECT_EQ(messageBox(owner_, "Verbinden?", "Tamsuite", MB_YESNO, {"&Ja", "&Nein", "extra"}),
              IDNO);
}

TEST_F(MessageBoxTest, NobodyAnsweringEndsTheBoxOnTheHeadlessDisplay) {
    std::string traced;
    // Captures debug output so the test can see that an unanswered box writes its text there.
    setDebugOutputCapture([&](std::string_view text) { traced += text; });
    // No steps: nobody answers, and each box ends by itself with IDOK for a lone OK, IDNO when No
    // is the default and IDCANCEL for Retry/Cancel.
    onIdle({});
    EXPECT_EQ(messageBox(owner_, "Help file missing: x", "Tamsuite", kHelpMissing), IDOK);
    EXPECT_NE(traced.find("Help file missing: x"), std::string::npos);
    // A null owner and an empty caption are both accepted.
    EXPECT_EQ(messageBox(nullptr, "Continue?", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(messageBox(owner_, "Retry?", "x", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_TRUE(isWindowEnabled(owner_));
}

TEST_F(MessageBoxTest, AHookAnswersWithoutShowingTheBox) {
    std::vector<MessageBoxRequest> seen;
    // The hook gets every request first; a value answers it with no box shown, nullopt lets the
    // box show as usual.
    setMessageBoxHook([&](const MessageBoxRequest& request) -> std::optional<int> {
        seen.push_back(request);
        if (request.caption == "pass") return std::nullopt;
        return IDRETRY;
    });
    EXPECT_EQ(messageBox(owner_, "Help file missing: y", "Tamsuite", kHelpMissing), IDRETRY);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, owner_);
    EXPECT_EQ(seen[0].text, "Help file missing: y");
    EXPECT_EQ(seen[0].caption, "Tamsuite");
    EXPECT_EQ(seen[0].type, kHelpMissing);
    // The hook answered before any modal loop ran, so no WM_ENTERIDLE was logged.
    EXPECT_TRUE(messageLog().only({WM_ENTERIDLE}).empty());

    // Passed on: shown as usual.
    onIdle({[&](HWND box) { headless::click(buttonOf(box, IDOK), {5, 5}); }});
    EXPECT_EQ(messageBox(owner_, "z", "pass", MB_OK), IDOK);
    EXPECT_EQ(stepsLeft(), 0u);
}

TEST_F(MessageBoxTest, BadRequestsFail) {
    EXPECT_EQ(messageBox(owner_, "x", "y", 0x0F), 0);  // no such button set
    // A value that names no window fails with 0, and the real owner stays enabled.
    EXPECT_EQ(messageBox(reinterpret_cast<HWND>(0x2), "x", "y", MB_OK), 0);
    EXPECT_TRUE(isWindowEnabled(owner_));
    // The box going from outside gives no answer.
    onIdle({[&](HWND box) { destroyWindow(box); }});
    // 0 means the box ended without a click or key giving it an answer.
    EXPECT_EQ(messageBox(owner_, "x", "y", MB_OK), 0);
    EXPECT_TRUE(isWindowEnabled(owner_));
}

}  // namespace
}  // namespace platform::user::testing
