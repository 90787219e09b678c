// The main window's message table: the layout page's posted notices, the kernel requests,
// closing, activation and the one-second tick.

#include "core/posted_text.h"
#include "core/tests/main_window_fixture.h"
#include "platform/display/headless.h"
#include "platform/system/named_event.h"
#include "platform/user/controls/menu.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/styles.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;

// What the window told its parts and the kernel: the events that are neither releases, trace
// lines nor settings writes.
std::vector<std::string> Told() {
    std::vector<std::string> told;
    for (const auto& event : fake::events().all()) {
        // rfind with start position 0 only matches at index 0, so this is a starts-with test. None
        // of the four prefixes begins another, so each event is pushed at most once, and the order
        // of recording is kept.
        for (const char* prefix : {"notifications ", "teaser ", "start ", "notify "}) {
            if (event.rfind(prefix, 0) == 0) told.push_back(event);
        }
    }
    return told;
}

// One posted message and everything the window is expected to tell its parts and the kernel in
// response. The list is compared whole and in order.
struct NoticeCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    const char* text;  // posted as a text object in wParam when not null
    // The exact Told() result. An empty list means the message must reach neither the parts nor
    // the kernel.
    std::vector<std::string> told;
};

TEST_F(MainWindowTest, NoticesReachTheirPartsAndTheKernel) {
    CreateReady();
    // Both SC_CLOSE rows expect the same single notice, so bits set below the command value must
    // not change the match. The 0xF020 command and a menu selection must produce nothing.
    const NoticeCase cases[] = {
        {"frame loaded",
         kFrameLoadedMessage,
         0,
         "notifFrame",
         {"notifications loaded notifFrame", "teaser loaded notifFrame"}},
        {"frame unloaded",
         kFrameUnloadedMessage,
         0,
         "teaserFrame",
         {"notifications unloaded teaserFrame"}},
        {"open browser",
         kOpenBrowserMessage,
         0,
         "http://example.org/a?b=1",
         {"start Browser http://example.org/a?b=1"}},
        {"request to end", kRequestEndMessage, 0, nullptr, {"notify 8 VT_EMPTY"}},
        {"close from the system menu", WM_SYSCOMMAND, SC_CLOSE, nullptr, {"notify 8 VT_EMPTY"}},
        {"close with the system's low bits",
         WM_SYSCOMMAND,
         SC_CLOSE | 2,
         nullptr,
         {"notify 8 VT_EMPTY"}},
        {"another system command", WM_SYSCOMMAND, 0xF020, nullptr, {}},
        {"menu selection", WM_MENUSELECT, 0, nullptr, {}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty log, so Told() sees only what this one message caused.
        fake::events().clear();
        // Rows with text carry a posted-text handle in wParam. Their own wParam field is 0 and is
        // ignored.
        const WPARAM wParam = c.text ? MakePostedText(c.text) : c.wParam;
        // The message is posted, so its handler runs only while runUntilIdle pumps the queue. A
        // failed post stops the loop with the case's name.
        ASSERT_TRUE(user::postMessage(hwnd(), c.message, wParam, 0)) << c.name;
        user::runUntilIdle();
        EXPECT_EQ(Told(), c.told) << c.name;
        EXPECT_TRUE(user::isWindow(hwnd())) << c.name;  // the window never closes itself
    }
}

// Alt+F4 arrives as a real key press, not a posted command. It is expected to end like the
// SC_CLOSE rows above: one notice to the kernel and the window still visible.
TEST_F(MainWindowTest, AltF4AsksTheKernelAndTheWindowStays) {
    CreateReady();
    fake::events().clear();
    platform::display::headless::keyPress(VK_F4, VK_MENU);
    user::runUntilIdle();
    EXPECT_EQ(Told(), std::vector<std::string>{"notify 8 VT_EMPTY"});
    EXPECT_TRUE(user::isWindowVisible(hwnd()));
}

// Unlike SC_CLOSE, a plain WM_CLOSE destroys the window and must not ask the kernel.
TEST_F(MainWindowTest, CloseFromTheLayoutPageDestroysTheWindow) {
    CreateReady();
    user::postMessage(hwnd(), WM_CLOSE, 0, 0);
    user::runUntilIdle();
    EXPECT_FALSE(window_->Exists());
    // Zero "notify 8" events: the kernel is not asked on this path.
    EXPECT_EQ(EventsStartingWith("notify 8").size(), 0u);
}

TEST_F(MainWindowTest, MayConnectWhenNotOnlineAndTheKernelIsReady) {
    CreateReady();
    // The answer is 1 only when the online state is not EGUI_ONLINE and the kernel state is
    // exactly 1. Kernel states 0 and 2 refuse even while offline.
    struct Case {
        EGuiOnlineState state;
        HRESULT kernelState;
        LRESULT result;
    } cases[] = {
        {EGUI_OFFLINE, 1, 1}, {EGUI_CONNECTING, 1, 1}, {EGUI_UNK, 1, 1},
        {EGUI_ONLINE, 1, 0},  {EGUI_OFFLINE, 0, 0},    {EGUI_OFFLINE, 2, 0},
    };
    for (const auto& c : cases) {
        // Both inputs are set before each send. sendMessage is synchronous, so its return value is
        // the handler's answer for this row.
        window_->OnOnlineState(c.state);
        kernel_.state = c.kernelState;
        EXPECT_EQ(user::sendMessage(hwnd(), kMayConnectMessage, 0, 0), c.result)
            << c.state << " " << c.kernelState;
    }
}

TEST_F(MainWindowTest, UpdateCheckEnablesTheInformationPageOnlyWhenItsStampChanged) {
    CreateReady();
    // Nothing to show at creation.
    EXPECT_EQ(window_->States().IsEnabled(ID_SHOW_INFO_PAGE), std::optional<bool>(false));
    // A ready update check with the stamp unchanged must leave the command disabled.
    user::postMessage(hwnd(), kUpdateCheckReadyMessage, 0, 0);
    user::runUntilIdle();
    EXPECT_EQ(window_->States().IsEnabled(ID_SHOW_INFO_PAGE), std::optional<bool>(false));
    // The fixture's flag is read while the next update-check message is handled, so only that
    // message enables the page.
    stampChanged_ = true;
    user::postMessage(hwnd(), kUpdateCheckReadyMessage, 0, 0);
    user::runUntilIdle();
    EXPECT_EQ(window_->States().IsEnabled(ID_SHOW_INFO_PAGE), std::optional<bool>(true));
}

TEST_F(MainWindowTest, AutoDialerStateSwitchesThePauseCommand) {
    // Set before creation so the window starts with the pause command enabled, as the assert below
    // requires.
    autoDialer_.state = kAutoDialerOn;
    CreateReady();
    HMENU menu = user::getMenu(hwnd());
    ASSERT_NE(menu, nullptr);
    // The state is re-read on every call, so each check sees the menu as the last message left it.
    auto greyed = [&] {
        return (user::getMenuState(menu, ID_AUTODIAL_PAUSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    ASSERT_FALSE(greyed());
    struct Case {
        HRESULT state;
        bool greyed;
    } cases[] = {
        {kAutoDialerOff, true},
        {kAutoDialerUnavailable, true},  // leaves the menu as it is
        {kAutoDialerOn, false},
        {0x12345, false},
    };
    for (const auto& c : cases) {
        // The new state travels in wParam. The message is sent, so the menu has changed when
        // sendMessage returns.
        user::sendMessage(hwnd(), kAutoDialerStateMessage, static_cast<WPARAM>(c.state), 0);
        EXPECT_EQ(greyed(), c.greyed) << std::hex << c.state;
    }
}

TEST_F(MainWindowTest, ActivationOfTheApplication) {
    CreateReady();
    struct Case {
        const char* name;
        uint32_t idleTimeout;  // 0: automatic hang-up off
        EGuiOnlineState state;
        bool activated;
        std::vector<std::string> told;
    } cases[] = {
        {"deactivated", 0, EGUI_OFFLINE, false, {"notifications active 1"}},
        {"deactivated while the hang-up is armed",
         300000,
         EGUI_ONLINE,
         false,
         {"notifications active 0"}},
        {"activated while online",
         300000,
         EGUI_ONLINE,
         true,
         {"notifications active 1", "notify 11 VT_I4 0"}},
        {"activated while connecting", 0, EGUI_CONNECTING, true, {"notifications active 1"}},
    };
    for (const auto& c : cases) {
        // Each row sets its online state and timeout. It starts the foreground flag at the
        // opposite of the expected value, so the check below proves the message itself changed it.
        window_->OnOnlineState(c.state);
        window_->ArmIdleDeadline(c.idleTimeout);
        window_->SetForeground(!c.activated);
        fake::events().clear();
        user::sendMessage(hwnd(), WM_ACTIVATEAPP, c.activated ? 1 : 0, 0);
        EXPECT_EQ(Told(), c.told) << c.name;
        EXPECT_EQ(window_->Foreground(), c.activated) << c.name;
    }
}

TEST_F(MainWindowTest, OnlyAClickActivationLetsTheWindowComeForward) {
    CreateReady();
    // Of the three activation kinds, only WA_CLICKACTIVE is expected to set the foreground flag.
    // WA_ACTIVE leaves it false.
    for (WORD how : {WA_ACTIVE, WA_INACTIVE, WA_CLICKACTIVE}) {
        // Reset on every pass so each result reflects only this message.
        window_->SetForeground(false);
        user::sendMessage(hwnd(), WM_ACTIVATE, how, 0);
        EXPECT_EQ(window_->Foreground(), how == WA_CLICKACTIVE) << how;
    }
}

// Hands every message to the default procedure, giving a window with no behaviour of its own.
LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

// Another application's window, beside the main window on the desktop.
HWND OtherWindow() {
    // The static initialiser registers the class once per process. Later calls reuse that result,
    // and a failed registration is reported by every call.
    static const bool registered = [] {
        user::WindowClass windowClass;
        windowClass.className = "MainWindowTestOther";
        windowClass.windowProc = plainProc;
        return user::registerClass(windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    // A new visible window is created on every call, away from the main window. The caller
    // destroys it.
    return user::createWindow(0, "MainWindowTestOther", "other", WS_VISIBLE, 900, 700, 100, 60,
                              nullptr, nullptr);
}

// True when no window follows this one in z-order, that is, it lies behind all the others.
bool IsBottom(HWND hwnd) { return user::getWindow(hwnd, GW_HWNDNEXT) == nullptr; }

TEST_F(MainWindowTest, AFrameLoadSendsAWindowThatMayNotComeForwardBehindTheOthers) {
    CreateReady();
    HWND other = OtherWindow();
    ASSERT_NE(other, nullptr);
    // Brought to the front first so the first frame load is seen to leave it there.
    window_->BringToFront();

    user::postMessage(hwnd(), kFrameLoadedMessage, MakePostedText("notifFrame"), 0);
    user::runUntilIdle();
    EXPECT_FALSE(IsBottom(hwnd()));

    // Started with topWindow 0: a later frame load puts the window behind, not activating it.
    window_->SetForeground(false);
    // The rectangle is taken before the load so the test can show that being sent behind neither
    // moves nor resizes the window.
    RECT before{};
    user::getWindowRect(hwnd(), &before);
    user::postMessage(hwnd(), kFrameLoadedMessage, MakePostedText("notifFrame"), 0);
    user::runUntilIdle();
    EXPECT_TRUE(IsBottom(hwnd()));
    // Sent to the back yet still active: the z-order change does not take activation away.
    EXPECT_EQ(user::getActiveWindow(), hwnd());
    RECT after{};
    user::getWindowRect(hwnd(), &after);
    EXPECT_EQ(after, before);

    // Until the user clicks into it.
    user::setActiveWindow(other);
    platform::display::headless::click(hwnd(), {20, 20});
    user::runUntilIdle();
    EXPECT_TRUE(window_->Foreground());
    window_->BringToFront();
    user::postMessage(hwnd(), kFrameLoadedMessage, MakePostedText("notifFrame"), 0);
    user::runUntilIdle();
    EXPECT_FALSE(IsBottom(hwnd()));
    user::destroyWindow(other);
}

LRESULT tipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Records the width message so the test can see which maximum width the main window gives the
    // tool tip.
    if (message == TTM_SETMAXTIPWIDTH)
        fake::events().add("tip width " + std::to_string(wParam) + " " + std::to_string(lParam));
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MainWindowTest, ToolTipsAskingForTheirTextMayTakeSeveralLines) {
    CreateReady();
    static const bool registered = [] {
        user::WindowClass windowClass;
        windowClass.className = "MainWindowTestTip";
        windowClass.windowProc = tipProc;
        return user::registerClass(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND tip =
        user::createWindow(0, "MainWindowTestTip", "", WS_POPUP, 0, 0, 10, 10, hwnd(), nullptr);
    fake::events().clear();
    // NMHDR fields are the sending window, its id and the notification code. The request comes
    // from the tip window created above.
    NMHDR request{tip, 0, TTN_GETDISPINFO};
    EXPECT_EQ(user::sendMessage(hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request)), 0);
    // A notification with another code from the same window must record nothing.
    NMHDR other{tip, 0, static_cast<UINT>(-2)};
    user::sendMessage(hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other));
    // Exactly one event: the display-info request set the maximum width to 300 in lParam, and the
    // other code left no trace.
    EXPECT_EQ(fake::events().all(), std::vector<std::string>{"tip width 0 300"});
    user::destroyWindow(tip);
}

// The kernel's settings are open while this event exists; it is the test root's own.
constexpr const char* kSettingsEvent = "3953EB80-2AA1-11D5-94C6-0050BF555FAC";

// Holds the named event for as long as the object lives. Made reports whether this object created
// the event rather than opening one that another holder already had.
class SettingsEvent {
public:
    SettingsEvent() : event_(platform::system::NamedEvent::create(kSettingsEvent)) {}
    bool Made() const { return event_.isCreator(); }
    void Close() { event_.close(); }

private:
    platform::system::NamedEvent event_;
};

TEST_F(MainWindowTest, TheClockTimerStartsWithTheLayoutAndOffersTheSettingsWhenFree) {
    SettingsEvent event;
    // Asserted first so the test knows the settings start out in use only by this holder.
    ASSERT_TRUE(event.Made());
    Create();
    EXPECT_EQ(window_->States().IsEnabled(ID_SETTINGS), std::optional<bool>(false));
    event.Close();
    // Three seconds without the layout ready: the settings command stays disabled even though the
    // event was closed.
    user::runFor(3000);  // no tick before the layout is ready
    EXPECT_EQ(window_->States().IsEnabled(ID_SETTINGS), std::optional<bool>(false));

    user::sendMessage(hwnd(), kMainViewLoadedMessage, 0, 0);
    // One millisecond short of the first tick after the layout loaded, so nothing has changed yet.
    user::runFor(999);
    EXPECT_EQ(window_->States().IsEnabled(ID_SETTINGS), std::optional<bool>(false));
    // The 1000th millisecond brings the first tick, which finds the event gone and enables the
    // settings.
    user::runFor(1);
    EXPECT_EQ(window_->States().IsEnabled(ID_SETTINGS), std::optional<bool>(true));

    // Recreating the event makes the next tick find the settings in use again and disable the
    // command.
    SettingsEvent again;
    user::runFor(1000);
    EXPECT_EQ(window_->States().IsEnabled(ID_SETTINGS), std::optional<bool>(false));
}

TEST_F(MainWindowTest, CommandStatesApplyWhenAPopupOpens) {
    CreateReady();
    HMENU menu = user::getMenu(hwnd());
    HMENU popup = nullptr;
    // Searches the top-level pop-ups for the one holding the information-page command.
    // getMenuState returns (UINT)-1 when the command is not in a menu.
    for (int i = 0; i < user::getMenuItemCount(menu) && !popup; ++i) {
        HMENU candidate = user::getSubMenu(menu, i);
        if (user::getMenuState(candidate, ID_SHOW_INFO_PAGE, MF_BYCOMMAND) != static_cast<UINT>(-1))
            popup = candidate;
    }
    ASSERT_NE(popup, nullptr);
    auto greyed = [&] {
        return (user::getMenuState(popup, ID_SHOW_INFO_PAGE, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    // Before any pop-up opens, the item is enabled, as the resource has it.
    EXPECT_FALSE(greyed());  // as the resource has it
    // The window's command states are written into the pop-up only when this message arrives. Its
    // lParam is passed as 4.
    user::sendMessage(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 4);
    EXPECT_TRUE(greyed());  // nothing to show yet
    stampChanged_ = true;
    // Sent, so the stamp change is recorded at once. It reaches the menu only with the next
    // WM_INITMENUPOPUP.
    user::sendMessage(hwnd(), kUpdateCheckReadyMessage, 0, 0);
    user::sendMessage(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 4);
    EXPECT_FALSE(greyed());
}

}  // namespace
}  // namespace testing_main_window
