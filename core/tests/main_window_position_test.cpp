// Where the window goes when the layout is ready, and what it stores when it moves.

#include <optional>

#include "core/tests/main_window_fixture.h"
#include "core/window_position.h"
#include "platform/user/desktop.h"
#include "platform/user/window_pos.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;

// Left and top of the window's rectangle in screen coordinates.
POINT TopLeft(HWND hwnd) {
    RECT rect{};
    user::getWindowRect(hwnd, &rect);
    return {rect.left, rect.top};
}

// The expected centred position is computed from the window's own size and the desktop, so no
// window size is hard-coded.
POINT Centred(HWND hwnd) {
    RECT rect{};
    user::getWindowRect(hwnd, &rect);
    return CentredWindowPosition({rect.right - rect.left, rect.bottom - rect.top},
                                 user::desktopRect());
}

// A stored setting (none: the value is absent) and the top-left it should produce.
struct RestoreCase {
    const char* name;
    std::optional<platform::Variant> stored;
    std::optional<POINT> expected;  // none: centred on the desktop
};

TEST_F(MainWindowTest, TheStoredPositionIsUsedWhenItLiesOnTheDesktop) {
    const RestoreCase cases[] = {
        {"never stored", std::nullopt, std::nullopt},
        {"zero", platform::Variant(0), std::nullopt},
        {"a point on the desktop", platform::Variant(80 * 65536 + 120), POINT{120, 80}},
        {"the desktop's last pixel", platform::Variant(767 * 65536 + 1023), POINT{1023, 767}},
        {"left of the origin only", platform::Variant(80 * 65536), POINT{0, 80}},
        {"right of the desktop", platform::Variant(80 * 65536 + 1024), std::nullopt},
        {"above the desktop", platform::Variant(PackWindowPosition({10, -5})), std::nullopt},
        {"not a number", platform::Variant(std::string_view("left")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds a fresh window, because the previous one was destroyed at the end of its
        // row. The settings are reattached and emptied so only this row's value is present.
        window_ = std::make_unique<MainWindow>(&module_);
        window_->Host().settings = &kernel_.settings;
        kernel_.settings.values.clear();
        if (c.stored) kernel_.settings.values[kWindowPositionValue] = *c.stored;
        CreateReady();
        // The centred expectation is computed after creation, from the window's actual size.
        const POINT expected = c.expected ? *c.expected : Centred(hwnd());
        EXPECT_EQ(TopLeft(hwnd()), expected);
        EXPECT_TRUE(user::isWindowVisible(hwnd()));
        window_->Destroy();
    }
}

// With nothing stored, creation centres the window and writes that point back, packed as y * 65536
// + x.
TEST_F(MainWindowTest, CentringStoresTheCentredPosition) {
    CreateReady();
    const POINT centre = Centred(hwnd());
    ASSERT_EQ(TopLeft(hwnd()), centre);
    EXPECT_EQ(platform::describeVariant(kernel_.settings.values[kWindowPositionValue].get()),
              "VT_I4 " + std::to_string(centre.y * 65536 + centre.x));
}

// Before the layout is ready, a move must not reach the settings at all.
TEST_F(MainWindowTest, MovesBeforeTheLayoutIsReadyAreNotStored) {
    Create();
    user::setWindowPos(hwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    user::runUntilIdle();
    EXPECT_EQ(kernel_.settings.writes, 0);
}

TEST_F(MainWindowTest, MovesOnceTheLayoutIsReadyAreStored) {
    CreateReady();
    fake::events().clear();
    user::setWindowPos(hwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    user::setWindowPos(hwnd(), nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Each move is written at once and in order: (300, 200) packs to 200 * 65536 + 300, then (7,
    // 9) to 9 * 65536 + 7.
    EXPECT_EQ(
        EventsStartingWith("write "),
        (std::vector<std::string>{"write WinPosDashport VT_I4 " + std::to_string(200 * 65536 + 300),
                                  "write WinPosDashport VT_I4 " + std::to_string(9 * 65536 + 7)}));
    // A failing store loses nothing but the value: the write was tried, the window moved, the
    // stored value is the last that was written, and later writes are tried again.
    kernel_.settings.failWrites = true;
    // The counter lets the test show that one write was still tried while writes fail.
    const int writesBefore = kernel_.settings.writes;
    user::setWindowPos(hwnd(), nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(kernel_.settings.writes, writesBefore + 1);
    EXPECT_EQ(TopLeft(hwnd()), (POINT{20, 30}));
    EXPECT_EQ(platform::describeVariant(kernel_.settings.values[kWindowPositionValue].get()),
              "VT_I4 " + std::to_string(9 * 65536 + 7));
    kernel_.settings.failWrites = false;
    user::setWindowPos(hwnd(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(platform::describeVariant(kernel_.settings.values[kWindowPositionValue].get()),
              "VT_I4 " + std::to_string(50 * 65536 + 40));
}

TEST_F(MainWindowTest, WithoutSettingsTheWindowIsCentred) {
    // Without a settings object, nothing can be read, so the window falls back to centring.
    window_->Host().settings.reset();
    CreateReady();
    EXPECT_EQ(TopLeft(hwnd()), Centred(hwnd()));
}

TEST(WindowPosition, PacksTopAndLeftIntoOneValue) {
    struct Case {
        POINT point;
        int32_t packed;
    } cases[] = {
        {{0, 0}, 0},
        {{120, 80}, 80 * 65536 + 120},
        {{65535, 32767}, 0x7FFFFFFF},
        {{0, -1}, -65536},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackWindowPosition(c.point), c.packed) << c.point.x << "," << c.point.y;
        EXPECT_EQ(UnpackWindowPosition(c.packed), c.point) << c.packed;
    }
    // A negative left borrows from the top: it comes back far right and one row higher.
    EXPECT_EQ(UnpackWindowPosition(PackWindowPosition({-5, 10})), (POINT{65531, 9}));
}

TEST(WindowPosition, UsablePositions) {
    // A position is usable when it is not (0, 0) and lies inside the desktop's right and bottom
    // edges. Centring a 624 by 368 window gives ((1024 - 624) / 2, (768 - 368) / 2) = (200, 200).
    const RECT desktop{0, 0, 1024, 768};
    EXPECT_FALSE(IsUsableWindowPosition({0, 0}, desktop));
    EXPECT_TRUE(IsUsableWindowPosition({0, 1}, desktop));
    EXPECT_TRUE(IsUsableWindowPosition({1023, 767}, desktop));
    EXPECT_FALSE(IsUsableWindowPosition({1024, 10}, desktop));
    EXPECT_FALSE(IsUsableWindowPosition({10, 768}, desktop));
    EXPECT_EQ(CentredWindowPosition({624, 368}, desktop), (POINT{200, 200}));
}

}  // namespace
}  // namespace testing_main_window
