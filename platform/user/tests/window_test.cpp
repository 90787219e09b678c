/*
 * Exercises the window lifecycle and per-window state on recording windows. It covers the order of
 * creation and destruction messages, ownership, refusal by WM_CREATE, bad arguments, sibling
 * order, class registration and superclassing, subclass chains, window longs and class window
 * bytes, text messages and enabling. Message order is compared as (window, message) pairs that
 * sequenceOf builds from filtered log entries. The superclass and subclass tests keep the replaced
 * procedures in file-scope globals that the new procedures call through, so each global must be
 * filled before a message reaches its procedure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/user/tests/window_fixture.h"

namespace platform::user::testing {
namespace {

using Sequence = std::vector<std::pair<HWND, UINT>>;

// Drops the parameters and the thread, keeping only the order of windows and messages.
Sequence sequenceOf(const std::vector<Received>& entries) {
    Sequence sequence;
    for (const auto& entry : entries) sequence.emplace_back(entry.hwnd, entry.message);
    return sequence;
}

class WindowLifecycleTest : public WindowTest {};

TEST_F(WindowLifecycleTest, CreationRunsNestedCreatesInsideTheParentsCreate) {
    HWND inner = nullptr;
    bool first = true;
    testHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // std::exchange returns true only for the first WM_CREATE and sets first to false, so the
        // child created inside does not create yet another.
        if (message == WM_CREATE && std::exchange(first, false)) {
            auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
            EXPECT_EQ(create->lpCreateParams, reinterpret_cast<void*>(0x1234));
            EXPECT_STREQ(create->lpszName, "outer");
            // Creating the child inside the parent's WM_CREATE nests all its creation messages
            // between outer's WM_CREATE and outer's own WM_SIZE and WM_MOVE, with WM_PARENTNOTIFY
            // to outer in between.
            inner = child(hwnd, {5, 5, 20, 20}, 7);
        }
        return std::nullopt;
    };
    HWND outer = createWindow(0, kRecordingClass, "outer", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, reinterpret_cast<void*>(0x1234));
    // Made directly with createWindow in order to pass a creation parameter, so it is added to
    // created_ by hand for cleanup.
    created_.push_back(outer);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    Sequence expected{{outer, WM_NCCREATE},     {outer, WM_CREATE}, {inner, WM_NCCREATE},
                      {inner, WM_CREATE},       {inner, WM_SIZE},   {inner, WM_MOVE},
                      {outer, WM_PARENTNOTIFY}, {outer, WM_SIZE},   {outer, WM_MOVE}};
    EXPECT_EQ(
        sequenceOf(messageLog().only({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY})),
        expected);
    EXPECT_EQ(windowText(outer), "outer");
    EXPECT_EQ(getParent(inner), outer);
    EXPECT_EQ(getDlgItem(outer, 7), inner);
    EXPECT_EQ(getDlgCtrlID(inner), 7);
}

TEST_F(WindowLifecycleTest, DestroySendsDestroyParentsFirstAndNcDestroyChildrenFirst) {
    HWND parent = topLevel();
    HWND first = child(parent, {0, 0, 10, 10}, 1);
    HWND grandchild = child(first, {0, 0, 5, 5}, 3);
    HWND second = child(parent, {20, 0, 30, 10}, 2);
    messageLog().clear();
    ASSERT_TRUE(destroyWindow(parent));
    // WM_DESTROY goes to the parent first, then depth first through each child in creation order.
    // WM_NCDESTROY reverses this, so every child finishes before its parent.
    EXPECT_EQ(sequenceOf(messageLog().only({WM_DESTROY})), (Sequence{{parent, WM_DESTROY},
                                                                     {first, WM_DESTROY},
                                                                     {grandchild, WM_DESTROY},
                                                                     {second, WM_DESTROY}}));
    EXPECT_EQ(sequenceOf(messageLog().only({WM_NCDESTROY})), (Sequence{{grandchild, WM_NCDESTROY},
                                                                       {first, WM_NCDESTROY},
                                                                       {second, WM_NCDESTROY},
                                                                       {parent, WM_NCDESTROY}}));
    for (HWND hwnd : {parent, first, grandchild, second}) EXPECT_FALSE(isWindow(hwnd));
    // The handle is gone, so a second destroy fails.
    EXPECT_FALSE(destroyWindow(parent));
}

TEST_F(WindowLifecycleTest, DestroyingAnOwnerDestroysWhatItOwns) {
    HWND owner = topLevel();
    HWND owned = topLevel(WS_POPUP, {0, 0, 10, 10}, 0, owner);
    EXPECT_EQ(getWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(getParent(owned), owner);  // a pop-up's parent is its owner
    destroyWindow(owner);
    // owned is still listed in created_; TearDown's isWindow check skips it.
    EXPECT_FALSE(isWindow(owned));
}

TEST_F(WindowLifecycleTest, CreateReturningMinusOneRefusesTheWindow) {
    testHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning -1 from WM_CREATE makes createWindow return null, yet the half-made window
        // still gets one WM_DESTROY and one WM_NCDESTROY.
        if (message == WM_CREATE) return -1;
        return std::nullopt;
    };
    EXPECT_EQ(topLevel(), nullptr);
    EXPECT_EQ(messageLog().only({WM_DESTROY}).size(), 1u);
    EXPECT_EQ(messageLog().only({WM_NCDESTROY}).size(), 1u);
}

TEST_F(WindowLifecycleTest, BadArgumentsGiveNoWindow) {
    // An unknown class, a WS_CHILD window without a parent, and a parent value that names no
    // window each give null. That same value gets 0 from sendMessage and false from postMessage.
    EXPECT_EQ(createWindow(0, "NoSuchClass", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(createWindow(0, kRecordingClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(createWindow(0, kRecordingClass, "", WS_CHILD, 0, 0, 1, 1,
                           windowFromValue(0x7FFFFFF0), nullptr),
              nullptr);
    EXPECT_FALSE(isWindow(nullptr));
    EXPECT_EQ(sendMessage(windowFromValue(0x7FFFFFF0), WM_USER, 0, 0), 0);
    EXPECT_FALSE(postMessage(windowFromValue(0x7FFFFFF0), WM_USER, 0, 0));
}

TEST_F(WindowLifecycleTest, ChildrenKeepCreationOrderInTheZOrder) {
    HWND parent = topLevel();
    HWND first = child(parent, {0, 0, 10, 10}, 1);
    HWND second = child(parent, {0, 0, 10, 10}, 2);
    // Children are linked in creation order, with the first created at the head of the list.
    EXPECT_EQ(getWindow(parent, GW_CHILD), first);
    EXPECT_EQ(getWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(getWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(getWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_TRUE(isChild(parent, second));
    EXPECT_FALSE(isChild(second, parent));
    EXPECT_EQ(getAncestor(second, GA_ROOT), parent);
    // GA_PARENT reaches the desktop window, while getParent reports null for a top-level window
    // without an owner.
    EXPECT_EQ(getAncestor(parent, GA_PARENT), desktopWindow());
    EXPECT_EQ(getParent(parent), nullptr);
    // The top-level windows are the desktop's children, in z-order.
    EXPECT_EQ(getWindow(desktopWindow(), GW_CHILD), getWindow(parent, GW_HWNDFIRST));
    EXPECT_NE(getWindow(desktopWindow(), GW_CHILD), nullptr);
}

// Classes: registered once; a superclass takes the base procedure and adds to it.
LRESULT baseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) return 7;
    return defWindowProc(hwnd, message, wParam, lParam);
}

WNDPROC superBase = nullptr;

LRESULT superProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 2) return 9;
    return callWindowProc(superBase, hwnd, message, wParam, lParam);
}

TEST_F(WindowLifecycleTest, ClassesRegisterOnceAndSuperclassAddsToTheBase) {
    WindowClass base;
    base.className = "TestBase";
    base.windowProc = baseProc;
    base.style = CS_HREDRAW;
    ASSERT_NE(registerClass(base), 0);
    // A second registration under the same name returns 0, and so does one that differs only in
    // case.
    EXPECT_EQ(registerClass(base), 0);
    base.className = "testbase";  // names compare without case
    EXPECT_EQ(registerClass(base), 0);

    // classInfo returns the class as a value, so changing its name and procedure below builds a
    // new class while the base stays registered.
    std::optional<WindowClass> info = classInfo("TESTBASE");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->style, static_cast<UINT>(CS_HREDRAW));
    // superBase must hold the base procedure before any TestSuper window exists, since superProc
    // forwards every other message through it.
    superBase = info->windowProc;
    info->className = "TestSuper";
    info->windowProc = superProc;
    ASSERT_NE(registerClass(*info), 0);

    HWND hwnd = createWindow(0, "TestSuper", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(className(hwnd), "TestSuper");
    // WM_USER + 1 falls through superProc to baseProc, which answers 7; superProc answers WM_USER
    // + 2 itself with 9.
    EXPECT_EQ(sendMessage(hwnd, WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(sendMessage(hwnd, WM_USER + 2, 0, 0), 9);
    EXPECT_FALSE(unregisterClass("TestSuper"));  // a window of it is alive
    destroyWindow(hwnd);
    EXPECT_TRUE(unregisterClass("TestSuper"));
    EXPECT_TRUE(unregisterClass("TestBase"));
    // With both classes unregistered the base's info is gone, and a default WindowClass is
    // refused.
    EXPECT_FALSE(classInfo("TestBase").has_value());
    EXPECT_EQ(registerClass(WindowClass{}), 0);
}

// Subclassing: each procedure passes on to the one it replaced.
std::vector<char>& calls() {
    // Static and shared across tests, so the test clears it before recording.
    static std::vector<char> list;
    return list;
}
WNDPROC beforeB = nullptr;
WNDPROC beforeC = nullptr;

LRESULT procB(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) calls().push_back('B');
    // Each step adds its own amount to the result of the one it replaced: A gives 1, B adds 10 and
    // C adds 100, so the full chain returns 111.
    return callWindowProc(beforeB, hwnd, message, wParam, lParam) + (message == WM_USER ? 10 : 0);
}

LRESULT procC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) calls().push_back('C');
    return callWindowProc(beforeC, hwnd, message, wParam, lParam) + (message == WM_USER ? 100 : 0);
}

TEST_F(WindowLifecycleTest, SubclassingChainsAndUnwinds) {
    HWND hwnd = topLevel();
    testHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            calls().push_back('A');
            return 1;
        }
        return std::nullopt;
    };
    calls().clear();
    // setWindowProc returns the procedure it replaces, which is kept here for procB to forward to.
    beforeB = setWindowProc(hwnd, procB);
    EXPECT_EQ(beforeB, recordingProc);
    beforeC = setWindowProc(hwnd, procC);
    EXPECT_EQ(beforeC, procB);
    EXPECT_EQ(sendMessage(hwnd, WM_USER, 0, 0), 111);
    // The newest procedure runs first and the oldest last.
    EXPECT_EQ(calls(), (std::vector<char>{'C', 'B', 'A'}));

    // Putting procB back takes procC out of the chain, so the sum drops to 1 + 10 = 11.
    EXPECT_EQ(setWindowProc(hwnd, beforeC), procC);
    EXPECT_EQ(getWindowLong(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(procB));
    EXPECT_EQ(sendMessage(hwnd, WM_USER, 0, 0), 11);
    EXPECT_EQ(setWindowProc(hwnd, nullptr), nullptr);  // refused; procB stays
    EXPECT_EQ(sendMessage(hwnd, WM_USER, 0, 0), 11);
}

TEST_F(WindowLifecycleTest, WindowLongsAndStyleChanges) {
    HWND hwnd = topLevel(WS_POPUP);
    // GWLP_USERDATA starts at 0, which the first set returns as the old value.
    EXPECT_EQ(setWindowLong(hwnd, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(getWindowLong(hwnd, GWLP_USERDATA), 77);
    messageLog().clear();
    const DWORD styled = WS_POPUP | 0x0B;
    // Setting GWL_STYLE returns the old style and sends WM_STYLECHANGING and then WM_STYLECHANGED,
    // the first carrying the index GWL_STYLE in wParam.
    EXPECT_EQ(setWindowLong(hwnd, GWL_STYLE, styled), static_cast<LONG_PTR>(WS_POPUP));
    EXPECT_EQ(getWindowLong(hwnd, GWL_STYLE), static_cast<LONG_PTR>(styled));
    auto changes = messageLog().only({WM_STYLECHANGING, WM_STYLECHANGED});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].message, WM_STYLECHANGING);
    EXPECT_EQ(changes[0].wParam, static_cast<WPARAM>(GWL_STYLE));
    EXPECT_EQ(changes[1].message, WM_STYLECHANGED);
    EXPECT_EQ(setWindowLong(hwnd, 12345, 1), 0);  // no such window bytes
    // A value that names no window reads as 0.
    EXPECT_EQ(getWindowLong(windowFromValue(0x7FFFFFF0), GWL_STYLE), 0);
}

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return defWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowLifecycleTest, WindowBytesOfTheClass) {
    WindowClass withBytes;
    withBytes.className = "TestWithBytes";
    withBytes.windowProc = plainProc;
    // Twelve extra bytes: an 8-byte slot at offset 0 and four bytes at offset 8.
    withBytes.windowExtra = 12;
    registerClass(withBytes);
    // Not tracked in created_, so the test destroys it itself at the end.
    HWND hwnd = createWindow(0, "TestWithBytes", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(setWindowLong(hwnd, 0, 0x1122334455667788), 0);
    EXPECT_EQ(getWindowLong(hwnd, 0), 0x1122334455667788);
    EXPECT_EQ(setWindowLong(hwnd, 8, -5), 0);  // the last four bytes: a 32-bit value
    EXPECT_EQ(getWindowLong(hwnd, 8), -5);
    // A read at offset 9 would run past the twelfth byte, so it gives 0 rather than part of -5.
    EXPECT_EQ(getWindowLong(hwnd, 9), 0);
    destroyWindow(hwnd);
}

TEST_F(WindowLifecycleTest, TextsGoThroughTheirMessages) {
    HWND hwnd = topLevel();
    EXPECT_TRUE(setWindowText(hwnd, "Dashport"));
    EXPECT_EQ(windowText(hwnd), "Dashport");
    char small[5];
    // A 5-byte buffer takes four characters and the terminator, and the return counts the
    // characters copied.
    EXPECT_EQ(getWindowText(hwnd, small, sizeof small), 4);
    EXPECT_STREQ(small, "Dash");
    testHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_GETTEXTLENGTH) return 3;
        // The handler writes only when the buffer holds at least four bytes, enough for "own" and
        // its terminator. windowText returning "own" shows that it reads through WM_GETTEXT with
        // such a buffer rather than the stored text.
        if (message == WM_GETTEXT && wParam >= 4) {
            std::strcpy(reinterpret_cast<char*>(lParam), "own");
            return 3;
        }
        return std::nullopt;
    };
    EXPECT_EQ(windowText(hwnd), "own");
}

TEST_F(WindowLifecycleTest, EnableSendsOnChangeAndTakesTheFocus) {
    HWND hwnd = topLevel(WS_OVERLAPPED | WS_VISIBLE);
    HWND control = child(hwnd, {0, 0, 10, 10});
    setFocus(control);
    EXPECT_EQ(getFocus(), control);
    messageLog().clear();
    // enableWindow returns whether the window was disabled before: false the first time and true
    // when it is disabled again. WM_ENABLE is sent only for the real change.
    EXPECT_FALSE(enableWindow(control, false));
    EXPECT_TRUE(enableWindow(control, false));
    EXPECT_EQ(messageLog().count(control, WM_ENABLE), 1u);
    EXPECT_FALSE(isWindowEnabled(control));
    // Disabling the focused window takes the focus away, leaving no window with focus.
    EXPECT_EQ(getFocus(), nullptr);
    EXPECT_EQ(setFocus(control), nullptr);  // a disabled window takes no focus
    // Enabling returns true because the window was disabled.
    EXPECT_TRUE(enableWindow(control, true));
    EXPECT_TRUE(isWindowEnabled(control));
}

}  // namespace
}  // namespace platform::user::testing
