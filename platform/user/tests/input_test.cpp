/*
 * Drives headless synthetic mouse and keyboard input into test windows and checks, through the
 * fixture's message log, which window each message reaches, in what order and with which
 * parameters. Each test builds its windows and may install a testHandler lambda that reacts to
 * messages as a window procedure would, for example by taking capture, re-arming leave tracking or
 * swallowing a command. It then injects input and calls runUntilIdle so queued messages are
 * dispatched before the log is read. Capture, mouse-leave tracking, activation within one thread
 * and across two, per-message key state, Alt+F4, double-click timing and clicks on a disabled
 * child are covered.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/display/headless.h"
#include "platform/user/keyboard.h"
#include "platform/user/mouse.h"
#include "platform/user/tests/window_fixture.h"
#include "platform/user/window_pos.h"

namespace platform::user::testing {
namespace {

namespace headless = display::headless;

class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Parking the pointer away from every test window means each test starts with no window
        // under it, so the moves and leaves it logs come from its own input.
        headless::mouseMove({1000, 760});  // over the bare desktop
        // Dispatches whatever that move queued before the test body starts.
        runUntilIdle();
    }
};

TEST_F(InputTest, CaptureTakesEveryMouseMessageUntilReleased) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    HWND other = topLevel(WS_POPUP | WS_VISIBLE, {300, 100, 400, 200});
    // The handler acts like a button: the press takes capture and the release drops it, so capture
    // lasts for one press and release on hwnd.
    testHandler() = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN && target == hwnd) setCapture(hwnd);
        if (message == WM_LBUTTONUP && target == hwnd) releaseCapture();
        return std::nullopt;
    };
    headless::mouseDown(hwnd, {10, 10});
    runUntilIdle();
    EXPECT_EQ(getCapture(), hwnd);
    // Clearing here leaves only the messages produced while capture is held and by its release.
    messageLog().clear();
    headless::mouseMove(other, {5, 5});
    headless::mouseUp(other, {5, 5});
    runUntilIdle();
    auto mouse = messageLog().only({WM_MOUSEMOVE, WM_LBUTTONUP});
    ASSERT_EQ(mouse.size(), 2u);
    for (const auto& entry : mouse) {
        EXPECT_EQ(entry.hwnd, hwnd);
        // Other's client area starts 200 to the right of hwnd's (screen x 300 against 100) at the
        // same top, so other's (5, 5) becomes (205, 5) in hwnd.
        EXPECT_EQ(GET_X_LPARAM(entry.lParam), 205);  // other's client (5, 5) in hwnd's client
        EXPECT_EQ(GET_Y_LPARAM(entry.lParam), 5);
    }
    auto lost = messageLog().only({WM_CAPTURECHANGED});
    ASSERT_EQ(lost.size(), 1u);
    // lParam is 0 because releaseCapture hands capture to no window.
    EXPECT_EQ(lost[0].lParam, 0);
    EXPECT_EQ(getCapture(), nullptr);
    // While capture was held, nothing reached other even though the pointer was over it.
    EXPECT_EQ(messageLog().count(other, WM_MOUSEMOVE), 0u);
    // After release, the next move is hit-tested normally again and lands on other.
    headless::mouseMove(other, {6, 6});
    runUntilIdle();
    EXPECT_EQ(messageLog().count(other, WM_MOUSEMOVE), 1u);
}

TEST_F(InputTest, TakingTheCaptureTellsThePreviousHolder) {
    HWND first = topLevel();
    HWND second = topLevel();
    // setCapture returns the previous holder, and null when nobody held capture.
    EXPECT_EQ(setCapture(first), nullptr);
    EXPECT_EQ(setCapture(second), first);
    // There is no runUntilIdle here, yet the notice is already logged, so it is delivered during
    // setCapture itself rather than queued.
    auto lost = messageLog().only({WM_CAPTURECHANGED});
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].hwnd, first);
    // The losing window learns through lParam which window took capture.
    EXPECT_EQ(lost[0].lParam, reinterpret_cast<LPARAM>(second));
    // Releasing leaves no capture holder behind when the test ends.
    releaseCapture();
}

TEST_F(InputTest, MouseLeaveComesOnceWhenThePointerMovesOff) {
    HWND parent = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
    // The two children split the parent into halves, so a move from left to right crosses their
    // shared edge at parent x 100.
    HWND left = child(parent, {0, 0, 100, 100}, 1);
    HWND right = child(parent, {100, 0, 200, 100}, 2);
    testHandler() = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Tracking is re-armed on every move over left, which checks that repeated requests still
        // yield a single WM_MOUSELEAVE.
        if (message == WM_MOUSEMOVE && target == left) trackMouseLeave(left);
        return std::nullopt;
    };
    headless::mouseMove(left, {10, 10});
    runUntilIdle();
    headless::mouseMove(left, {50, 50});
    runUntilIdle();
    // Moving within left sends no leave, although tracking has been requested twice by now.
    EXPECT_EQ(messageLog().count(left, WM_MOUSELEAVE), 0u);
    headless::mouseMove(right, {10, 10});
    headless::mouseMove(right, {20, 10});
    runUntilIdle();
    // Left gets exactly one leave even though the handler armed tracking on both earlier moves,
    // and right gets both of its moves.
    EXPECT_EQ(messageLog().count(left, WM_MOUSELEAVE), 1u);
    EXPECT_EQ(messageLog().count(right, WM_MOUSEMOVE), 2u);
    // Asked for while the pointer is elsewhere: at once.
    testHandler() = nullptr;
    // With the handler cleared nothing re-arms tracking, so this direct call is the only request,
    // and it is made while the pointer is over right.
    trackMouseLeave(left);
    runUntilIdle();
    EXPECT_EQ(messageLog().count(left, WM_MOUSELEAVE), 2u);
}

TEST_F(InputTest, NoLeaveWhileCapturedButOnRelease) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    headless::mouseMove(hwnd, {10, 10});
    runUntilIdle();
    trackMouseLeave(hwnd);
    setCapture(hwnd);
    // Screen (500, 500) lies outside hwnd's 100..200 square, so without capture this move would
    // end the tracking.
    headless::mouseMove({500, 500});
    runUntilIdle();
    // Capture holds the leave back, and releasing it below delivers the pending leave.
    EXPECT_EQ(messageLog().count(hwnd, WM_MOUSELEAVE), 0u);
    releaseCapture();
    runUntilIdle();
    EXPECT_EQ(messageLog().count(hwnd, WM_MOUSELEAVE), 1u);
}

TEST_F(InputTest, ClickActivatesWithClickActiveBeforeThePress) {
    HWND first = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    HWND second = topLevel(WS_POPUP | WS_VISIBLE, {300, 100, 400, 200});
    setActiveWindow(first);
    runUntilIdle();
    // The log starts with first already active and focused, so only the hand-over to second is
    // recorded.
    messageLog().clear();
    headless::click(second, {10, 10});
    runUntilIdle();
    // WM_ACTIVATEAPP is in the filter, yet the count of 7 leaves no room for it: both windows
    // belong to this thread, so the application never changes.
    auto sequence = messageLog().only(
        {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS, WM_LBUTTONDOWN});
    ASSERT_EQ(sequence.size(), 7u);
    // First loses non-client and then client activation, second gains both, focus moves, and only
    // then does the press arrive.
    EXPECT_EQ(sequence[0].hwnd, first);
    EXPECT_EQ(sequence[0].message, WM_NCACTIVATE);
    EXPECT_EQ(sequence[0].wParam, 0u);
    EXPECT_EQ(sequence[1].message, WM_ACTIVATE);
    EXPECT_EQ(sequence[1].wParam, MAKEWPARAM(WA_INACTIVE, 0));
    // Each WM_ACTIVATE names the window on the other side of the change in lParam.
    EXPECT_EQ(sequence[1].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(sequence[2].hwnd, second);
    EXPECT_EQ(sequence[2].message, WM_NCACTIVATE);
    EXPECT_EQ(sequence[2].wParam, 1u);
    EXPECT_EQ(sequence[3].message, WM_ACTIVATE);
    // Activation caused by a click is reported as WA_CLICKACTIVE rather than WA_ACTIVE.
    EXPECT_EQ(sequence[3].wParam, MAKEWPARAM(WA_CLICKACTIVE, 0));
    EXPECT_EQ(sequence[3].lParam, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(sequence[4].hwnd, first);
    EXPECT_EQ(sequence[4].message, WM_KILLFOCUS);
    EXPECT_EQ(sequence[5].hwnd, second);
    EXPECT_EQ(sequence[5].message, WM_SETFOCUS);
    EXPECT_EQ(sequence[6].message, WM_LBUTTONDOWN);
    EXPECT_EQ(getActiveWindow(), second);
    EXPECT_EQ(getFocus(), second);
    // Click activation also brings second to the top of the z-order.
    EXPECT_EQ(getWindow(second, GW_HWNDFIRST), second);
}

TEST_F(InputTest, ActivateAppGoesToEveryWindowOfBothThreads) {
    HWND mine = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    // This window is never made visible, and the count of three notices below shows it still gets
    // WM_ACTIVATEAPP.
    HWND hidden = topLevel(WS_POPUP, {0, 0, 10, 10});
    setActiveWindow(mine);
    // The promise returns the worker's window and thread id only after createWindow has returned,
    // so the main thread never touches theirs too early.
    std::promise<std::pair<HWND, DWORD>> ready;
    std::thread worker([&] {
        HWND theirs =
            createWindow(0, kRecordingClass, "", WS_POPUP, 500, 100, 50, 50, nullptr, nullptr);
        ready.set_value({theirs, currentThreadId()});
        // The worker pumps its own queue until WM_QUIT arrives at the end of the test, then
        // destroys its window on its own thread.
        runMessageLoop();
        destroyWindow(theirs);
    });
    auto [theirs, workerId] = ready.get_future().get();
    runUntilIdle();
    messageLog().clear();

    // Handing the foreground to another thread's window deactivates this thread's application and
    // activates the worker's.
    EXPECT_TRUE(setForegroundWindow(theirs));
    runUntilIdle();
    sendMessage(theirs, WM_NULL, 0, 0);  // the worker has handled what came before
    auto apps = messageLog().only({WM_ACTIVATEAPP});
    // Two notices with wParam 0 go to this thread's top-level windows, visible or not, with lParam
    // naming the worker thread; one with wParam 1 goes to theirs with lParam naming this thread.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].wParam, 0u);
    EXPECT_EQ(apps[0].lParam, static_cast<LPARAM>(workerId));
    EXPECT_EQ(apps[0].thread, currentThreadId());
    EXPECT_EQ(apps[1].wParam, 0u);
    // The two deactivation notices may arrive in either order.
    EXPECT_TRUE((apps[0].hwnd == mine && apps[1].hwnd == hidden) ||
                (apps[0].hwnd == hidden && apps[1].hwnd == mine));
    EXPECT_EQ(apps[2].hwnd, theirs);
    EXPECT_EQ(apps[2].wParam, 1u);
    EXPECT_EQ(apps[2].lParam, static_cast<LPARAM>(currentThreadId()));
    EXPECT_EQ(apps[2].thread, workerId);
    auto activations = messageLog().only({WM_ACTIVATE});
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, mine);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].hwnd, theirs);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
    // The active window is kept per thread, so this thread has none now while the foreground
    // belongs to theirs.
    EXPECT_EQ(getActiveWindow(), nullptr);
    EXPECT_EQ(getForegroundWindow(), theirs);

    messageLog().clear();
    // Only one WM_ACTIVATEAPP follows, with wParam 0 and lParam 0, because no other thread takes
    // over and this thread's windows are already inactive.
    deactivateApplication();
    sendMessage(theirs, WM_NULL, 0, 0);
    apps = messageLog().only({WM_ACTIVATEAPP});
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].wParam, 0u);
    EXPECT_EQ(apps[0].lParam, 0);
    // WM_QUIT ends the worker's runMessageLoop, so join can return.
    postThreadMessage(workerId, WM_QUIT, 0, 0);
    worker.join();
}

TEST_F(InputTest, KeysGoToTheFocusWithTheirCharactersAndKeyState) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    setActiveWindow(hwnd);
    EXPECT_EQ(getFocus(), hwnd);
    bool controlHeldWithV = false;
    testHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // keyState reports the state as of the message being handled, and a negative value means
        // the key is down, so this records whether Ctrl was held when V went down.
        if (message == WM_KEYDOWN && wParam == 'V') controlHeldWithV = keyState(VK_CONTROL) < 0;
        return std::nullopt;
    };
    messageLog().clear();
    // A keyPress with a modifier presses the modifier and then the key, and releases them in
    // reverse order, as the expected sequence below shows.
    headless::keyPress('V', VK_CONTROL);
    headless::keyPress('A');
    // asyncKeyState reports the present state, unlike keyState in the handler.
    EXPECT_FALSE(asyncKeyState(VK_CONTROL) < 0);  // released by now
    runUntilIdle();  // all keys are up by now; each message still tells its own state
    EXPECT_TRUE(controlHeldWithV);
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const auto& entry : messageLog().only({WM_KEYDOWN, WM_KEYUP, WM_CHAR})) {
        EXPECT_EQ(entry.hwnd, hwnd);
        keys.emplace_back(entry.message, entry.wParam);
    }
    using Keys = std::vector<std::pair<UINT, WPARAM>>;
    // Ctrl plus a letter yields the letter's alphabet position: V is the 22nd letter, hence 0x16.
    // A pressed without Shift yields lower-case 'a'.
    EXPECT_EQ(keys, (Keys{{WM_KEYDOWN, VK_CONTROL},
                          {WM_KEYDOWN, 'V'},
                          {WM_CHAR, 0x16},
                          {WM_KEYUP, 'V'},
                          {WM_KEYUP, VK_CONTROL},
                          {WM_KEYDOWN, 'A'},
                          {WM_CHAR, 'a'},
                          {WM_KEYUP, 'A'}}));
}

TEST_F(InputTest, AltF4AsksTheWindowToClose) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    setActiveWindow(hwnd);
    testHandler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Any value returned counts as handled, so the default processing of SC_CLOSE is skipped.
        if (message == WM_SYSCOMMAND) return 0;  // keeps the window open
        return std::nullopt;
    };
    headless::keyPress(VK_F4, VK_MENU);
    runUntilIdle();
    auto commands = messageLog().only({WM_SYSCOMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, SC_CLOSE);
    EXPECT_TRUE(isWindow(hwnd));
    EXPECT_EQ(messageLog().only({WM_SYSKEYDOWN}).size(), 2u);  // Alt, then F4
}

TEST_F(InputTest, SecondQuickPressIsADoubleClick) {
    HWND hwnd = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    headless::click(hwnd, {10, 10});
    // The second press, one pixel away and with no clock advance, falls within the double-click
    // time and distance, so it arrives as WM_LBUTTONDBLCLK instead of a second WM_LBUTTONDOWN.
    headless::click(hwnd, {11, 10});
    // Advancing the clock by 600 moves the third press past the double-click interval, so it
    // counts as a fresh WM_LBUTTONDOWN.
    clock::advance(600);
    headless::click(hwnd, {11, 10});
    runUntilIdle();
    EXPECT_EQ(messageLog().count(hwnd, WM_LBUTTONDOWN), 2u);
    EXPECT_EQ(messageLog().count(hwnd, WM_LBUTTONDBLCLK), 1u);
    // Every release is reported as WM_LBUTTONUP, whether or not its press was a double-click.
    EXPECT_EQ(messageLog().count(hwnd, WM_LBUTTONUP), 3u);
}

TEST_F(InputTest, ADisabledChildLetsTheClickThroughToItsParent) {
    HWND parent = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    HWND control = child(parent, {10, 10, 50, 50});
    // The disabled control is skipped by hit-testing, so the press goes to the window beneath it.
    enableWindow(control, false);
    headless::click(control, {5, 5});
    runUntilIdle();
    EXPECT_EQ(messageLog().count(control, WM_LBUTTONDOWN), 0u);
    auto presses = messageLog().only({WM_LBUTTONDOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, parent);
    // The control sits at parent (10, 10), so its (5, 5) is the parent's (15, 15).
    EXPECT_EQ(presses[0].lParam, pointToLParam(15, 15));
}

}  // namespace
}  // namespace platform::user::testing
