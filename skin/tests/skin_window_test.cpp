/*
 * Tests the skin window base through four behaviours. Each SkinClass registers under its own name
 * and style, and two threads creating the first window at once both succeed. Messages a window
 * does not handle go on to the underlying class procedure, and the window's life is tied to the
 * C++ object. PlainWindow is the probe: it creates a 20x20 child with id 7 and text "plain", and
 * its OnMessage only counts calls and declines each one.
 */
#include "skin/skin_window.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/icon.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/messaging.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

// A window of a toolkit class that handles nothing itself but counts what it saw.
class PlainWindow final : public SkinWindow {
public:
    bool Create(SkinClass skinClass, HWND parent) {
        return CreateSkinWindow(skinClass, 0, WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, parent, 7,
                                "plain");
    }
    int seen = 0;

protected:
    // Returning false leaves every message to the base class's handling, which the STATIC-based
    // test needs to keep the icon.
    bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) override {
        ++seen;
        return false;
    }
};

using SkinWindowTest = testing::SkinTest;

TEST_F(SkinWindowTest, ClassesCarryTheirStyles) {
    struct Case {
        SkinClass skinClass;
        const char* name;
        UINT style;
    };
    // STATIC-based classes are expected to take over STATIC's own class style, whatever it is on
    // this platform.
    const UINT staticStyle = platform::user::classInfo(WC_STATIC)->style;
    const Case cases[] = {
        {SkinClass::kDialogHeader, "OvDialogHeader", staticStyle},
        {SkinClass::kAppHeader, "OvAppHeader", staticStyle},
        {SkinClass::kConnectBar, "OvConnectBar", staticStyle},
        {SkinClass::kButtonBar, "OvButtonBar", staticStyle},
        {SkinClass::kMenuView, "OvMenuView", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
        {SkinClass::kKeyVisual, "OvKeyVisual", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RegisterSkinClass(c.skinClass)) << c.name;
        EXPECT_STREQ(ClassName(c.skinClass), c.name);
        auto info = platform::user::classInfo(c.name);
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->style, c.style) << c.name;
    }
    EXPECT_EQ(platform::user::classInfo("OvMenuView")->background,
              reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(platform::user::classInfo("OvKeyVisual")->background, nullptr);
}

TEST_F(SkinWindowTest, TwoWindowsMadeAtOnceShareOneRegistration) {
    bool made[2] = {false, false};
    // Each thread makes its own top-level host and a window of the same class; success needs both
    // creation and the right class name.
    auto makeOne = [&made](int index) {
        PlainWindow window;
        HWND top = platform::user::createWindow(0, "SkinTestHost", "t", WS_POPUP, 0, 0, 50, 50,
                                                nullptr, nullptr);
        made[index] = window.Create(SkinClass::kButtonBar, top) &&
                      platform::user::className(window.Window()) == "OvButtonBar";
        platform::user::destroyWindow(top);
    };
    std::thread first(makeOne, 0);
    std::thread second(makeOne, 1);
    first.join();
    second.join();
    EXPECT_TRUE(made[0]);
    EXPECT_TRUE(made[1]);
    // And again in this thread, with the class already there.
    PlainWindow third;
    EXPECT_TRUE(third.Create(SkinClass::kButtonBar, Host(50, 50)));
}

TEST_F(SkinWindowTest, StaticBasedWindowsPassOnWhatTheyDoNotHandle) {
    PlainWindow window;
    ASSERT_TRUE(window.Create(SkinClass::kConnectBar, Host(50, 50)));
    platform::gdi::UniqueBitmap picture = testing::solidBitmap(4, 4, RGB(1, 2, 3));
    // Only the two bitmaps are set, so one solid 4x4 picture serves as both mask and colour.
    ICONINFO info;
    info.hbmMask = picture.get();
    info.hbmColor = picture.get();
    platform::gdi::UniqueIcon icon(platform::gdi::createIconIndirect(info));
    const int before = window.seen;
    platform::user::sendMessage(window.Window(), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()),
                                0);
    // Only "STATIC" keeps an icon.
    EXPECT_EQ(platform::user::sendMessage(window.Window(), STM_GETICON, 0, 0),
              reinterpret_cast<LRESULT>(icon.get()));
    // Both STM_SETICON and STM_GETICON reached OnMessage before being passed on, so the count
    // rises by exactly two.
    EXPECT_EQ(window.seen, before + 2);
    EXPECT_EQ(platform::user::windowText(window.Window()), "plain");
}

TEST_F(SkinWindowTest, TheObjectLetsGoOfItsWindow) {
    HWND host = Host(50, 50);
    HWND made = nullptr;
    {
        PlainWindow window;
        ASSERT_TRUE(window.Create(SkinClass::kKeyVisual, host));
        made = window.Window();
    }
    // Destroying the object destroyed its window.
    EXPECT_FALSE(platform::user::isWindow(made));
    PlainWindow survivor;
    ASSERT_TRUE(survivor.Create(SkinClass::kMenuView, host));
    platform::user::destroyWindow(host);
    // Destroying the parent also destroys the child, and the object must drop its handle instead
    // of keeping a dead one.
    EXPECT_EQ(survivor.Window(), nullptr);
}

}  // namespace
}  // namespace skin
