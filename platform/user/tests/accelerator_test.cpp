/*
 * Checks accelerator tables. Keys pressed through the headless display go through a message loop
 * that offers each message to translateAccelerator before translating and dispatching it. The
 * commands that reach the frame are then read back from the message log. The tests also cover
 * greyed menu items, null arguments, an empty entry list and a table loaded from a resource
 * library.
 */
#include "platform/user/controls/accelerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/user/controls/menu.h"
#include "platform/user/keys.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

constexpr WORD kOpen = 100;
constexpr WORD kExit = 103;
constexpr WORD kHelp = 104;

class AcceleratorTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Entries without FVIRTKEY match the character from WM_CHAR, so 3 is what Ctrl+C produces
        // and 'x' is the unshifted X key. Virtual-key entries match only with exactly the listed
        // modifiers, as the Ctrl+Shift+O case expects.
        const ACCEL entries[] = {
            {FVIRTKEY | FCONTROL, 'O', kOpen},      {0, 3, kExit},  // Ctrl+C as a character
            {FVIRTKEY | FSHIFT | FALT, 'A', kHelp}, {0, 'x', kHelp}, {FVIRTKEY, VK_F1, kHelp},
        };
        table_ = createAcceleratorTable(entries);
        window_ = frame();
    }
    void TearDown() override {
        destroyAcceleratorTable(table_);
        ControlTest::TearDown();
    }

    // A message loop that gives every message to the table first; returns how many it took.
    int pump() {
        int taken = 0;
        MSG msg;
        while (peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The table sees each message before translateMessage, so a character entry can only
            // match on a later pass, once the WM_CHAR that translateMessage posted is peeked. A
            // taken message is neither translated nor dispatched.
            if (translateAccelerator(window_, table_, &msg)) {
                ++taken;
                continue;
            }
            translateMessage(&msg);
            dispatchMessage(&msg);
        }
        return taken;
    }

    HACCEL table_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(AcceleratorTest, KeysWithTheirModifiersBecomeCommands) {
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        int command;  // -1: none
    };
    const Case cases[] = {
        {"Ctrl+O", {VK_CONTROL}, 'O', kOpen},
        {"O alone", {}, 'O', -1},
        {"Ctrl+Shift+O is another key", {VK_CONTROL, VK_SHIFT}, 'O', -1},
        {"Ctrl+C makes the character 3", {VK_CONTROL}, 'C', kExit},
        {"Shift+Alt+A", {VK_SHIFT, VK_MENU}, 'A', kHelp},
        {"x as a character", {}, 'X', kHelp},
        {"F1", {}, VK_F1, kHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messageLog().clear();
        // Modifiers are pressed first and released in reverse order around the key; all of it is
        // queued, and only the pump delivers it.
        for (int vk : c.held) headless::keyDown(vk);
        headless::keyPress(c.key);
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) headless::keyUp(*it);
        const int taken = pump();
        auto sent = commands(window_);
        if (c.command < 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(taken, 0);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, c.command);
        EXPECT_EQ(sent[0].code, 1);  // from an accelerator
        EXPECT_EQ(sent[0].lParam, 0);
        // One taken message even for character entries: the WM_KEYDOWN that produced the WM_CHAR
        // matches no entry and goes on to dispatch.
        EXPECT_EQ(taken, 1);
    }
}

TEST_F(AcceleratorTest, AGreyedMenuCommandIsTakenButNotSent) {
    HMENU bar = createMenu();
    appendMenu(bar, MF_STRING | MF_GRAYED, kOpen, "&Open");
    HWND withMenu = topLevel(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    setMenu(withMenu, bar);
    MSG msg{};
    // The message is built by hand and never queued, so the same one can be translated twice; only
    // the modifier state comes from the display.
    msg.hwnd = withMenu;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'O';
    headless::keyDown(VK_CONTROL);
    runUntilIdle();  // the held key counts from the next message taken
    // Ctrl+O maps to kOpen, which is greyed in the window's menu: the key still counts as taken,
    // but no WM_COMMAND is sent until the item is enabled.
    EXPECT_TRUE(translateAccelerator(withMenu, table_, &msg));
    EXPECT_TRUE(commands(withMenu).empty());
    enableMenuItem(bar, kOpen, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(translateAccelerator(withMenu, table_, &msg));
    EXPECT_EQ(commands(withMenu).size(), 1u);
    headless::keyUp(VK_CONTROL);
    runUntilIdle();
    destroyWindow(withMenu);
    destroyMenu(bar);

    // A null table or a null message is refused, and an empty entry list gives no table.
    EXPECT_FALSE(translateAccelerator(window_, nullptr, &msg));
    EXPECT_FALSE(translateAccelerator(window_, table_, nullptr));
    EXPECT_EQ(createAcceleratorTable({}), nullptr);
}

TEST(AcceleratorResource, LoadsTheTableOfAResourceLibrary) {
    // The resource library is found under the build folder named by this variable; without it the
    // test fails rather than skipping.
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "DASHPORT_BUILD_DIR names the build folder";
    std::string error;
    Library library = Library::load(
        (std::filesystem::path(build) / "lib" / "fixture_resources.so").string(), &error);
    ASSERT_TRUE(library.isLoaded()) << error;
    HACCEL table = loadAccelerators(library, 128);
    ASSERT_NE(table, nullptr);
    std::array<ACCEL, 8> entries{};
    // The buffer has eight slots and the table six entries, so the returned count is the table's
    // size.
    ASSERT_EQ(copyAcceleratorTable(table, entries), 6);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'O');
    EXPECT_EQ(entries[0].cmd, kOpen);
    EXPECT_EQ(entries[1].fVirt, 0);
    EXPECT_EQ(entries[1].key, 3);
    EXPECT_EQ(entries[5].fVirt, FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT);
    EXPECT_TRUE(destroyAcceleratorTable(table));
    // A destroyed handle is no longer known: destroying it again fails and copying yields no
    // entries.
    EXPECT_FALSE(destroyAcceleratorTable(table));
    EXPECT_EQ(copyAcceleratorTable(table, entries), 0);
    EXPECT_EQ(loadAccelerators(library, 999), nullptr);
}

}  // namespace
}  // namespace platform::user::testing
