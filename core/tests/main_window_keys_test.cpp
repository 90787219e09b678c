// Keyboard shortcuts: caught by the window's message hook in whatever window of the thread has
// the focus, before the accelerators, and never handed on as the key they were.

#include "core/keyboard_shortcuts.h"
#include "core/tests/main_window_fixture.h"
#include "platform/display/headless.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/window_class.h"
#include "resources/resource_ids.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;
namespace headless = platform::display::headless;

// Key messages that reach the focused window (standing in for the layout page's browser).
LRESULT pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR)
        fake::events().add("page " + std::to_string(message) + " " + std::to_string(wParam));
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

WNDPROC originalMainProc = nullptr;

// Records the commands that reach the main window, which handles them as before.
LRESULT commandSpy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) fake::events().add("command " + std::to_string(LOWORD(wParam)));
    return user::callWindowProc(originalMainProc, hwnd, message, wParam, lParam);
}

class ShortcutTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        static const bool registered = [] {
            user::WindowClass windowClass;
            windowClass.className = "ShortcutTestPage";
            windowClass.windowProc = pageProc;
            return user::registerClass(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        CreateReady();
        originalMainProc = user::setWindowProc(hwnd(), commandSpy);
        HWND frame = user::getWindow(hwnd(), GW_CHILD);
        page_ = user::createWindow(0, "ShortcutTestPage", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                   frame, user::childId(1));
        ASSERT_NE(page_, nullptr);
        user::setFocus(page_);
        fake::events().clear();
    }

    HWND page_ = nullptr;
};

TEST_F(ShortcutTest, CtrlKeysPostTheirCommandsAndNeverReachThePage) {
    struct Case {
        int key;
        WORD command;
    } cases[] = {
        {'I', 32001}, {'E', 32002},  {'B', 32003}, {'C', 32004},
        {'M', 32005}, {'V', 0x801B}, {'N', 32013},
    };
    for (const auto& c : cases) {
        fake::events().clear();
        headless::keyPress(c.key, VK_CONTROL);
        user::runUntilIdle();
        const std::string keyDown = "page " + std::to_string(WM_KEYDOWN) + " ";
        EXPECT_EQ(EventsStartingWith("command "),
                  std::vector<std::string>{"command " + std::to_string(c.command)})
            << char(c.key);
        // Only Ctrl itself went through; no paste, no character.
        EXPECT_EQ(EventsStartingWith("page "),
                  std::vector<std::string>{keyDown + std::to_string(VK_CONTROL)})
            << char(c.key);
    }
}

TEST_F(ShortcutTest, KeysWithoutCtrlReachThePage) {
    headless::keyPress('V');
    user::runUntilIdle();
    EXPECT_TRUE(EventsStartingWith("command ").empty());
    EXPECT_EQ(EventsStartingWith("page "),
              (std::vector<std::string>{"page " + std::to_string(WM_KEYDOWN) + " 86",
                                        "page " + std::to_string(WM_CHAR) + " 118"}));
}

TEST_F(ShortcutTest, OtherKeysGoToTheAcceleratorsThenOnToThePage) {
    headless::keyPress(VK_F1);
    headless::keyPress('X', VK_CONTROL);
    user::runUntilIdle();
    EXPECT_EQ(EventsStartingWith("command "),
              std::vector<std::string>{"command " + std::to_string(ID_HELP_SHOW)});
    const std::string keyDown = "page " + std::to_string(WM_KEYDOWN) + " ";
    EXPECT_EQ(EventsStartingWith("page "),
              (std::vector<std::string>{keyDown + std::to_string(VK_CONTROL), keyDown + "88",
                                        "page " + std::to_string(WM_CHAR) + " 24"}));
}

TEST_F(ShortcutTest, TheHookLetsGoWithTheWindow) {
    window_->Destroy();
    fake::events().clear();
    HWND other =
        user::createWindow(0, "ShortcutTestPage", "", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    user::setFocus(other);
    headless::keyPress('V', VK_CONTROL);
    user::runUntilIdle();
    EXPECT_EQ(EventsStartingWith("page " + std::to_string(WM_KEYDOWN) + " 86").size(), 1u);
    user::destroyWindow(other);
}

int olderHookCalls = 0;
HHOOK olderHook = nullptr;
LRESULT olderHookProc(int code, WPARAM wParam, LPARAM lParam) {
    ++olderHookCalls;
    return user::callNextHook(olderHook, code, wParam, lParam);
}

// With no window object to hand the message to, the hook still passes it on.
TEST_F(ShortcutTest, TheHookPassesMessagesOnWithoutAWindowObject) {
    window_->Destroy();  // made again below, so that its hook is the newer one
    olderHook = user::setMessageHook(olderHookProc);
    Create();
    // A second window object takes the process-wide slot and gives it up again.
    std::make_unique<MainWindow>(&module_).reset();
    olderHookCalls = 0;
    user::postMessage(hwnd(), WM_NULL, 0, 0);
    user::runUntilIdle();
    EXPECT_GE(olderHookCalls, 1);
    window_->Destroy();
    user::removeMessageHook(olderHook);
}

TEST(KeyboardShortcuts, TableOfCtrlKeys) {
    EXPECT_EQ(ShortcutCommand('V'), std::optional<WORD>(ID_CONNECT));
    EXPECT_EQ(ShortcutCommand('I'), std::optional<WORD>(ID_APP_INTERNET));
    EXPECT_EQ(ShortcutCommand('v'), std::nullopt);  // virtual keys are upper case
    EXPECT_EQ(ShortcutCommand(VK_F1), std::nullopt);
}

}  // namespace
}  // namespace testing_main_window
