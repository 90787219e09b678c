/*
 * Checks the tab row arithmetic and a TabControl that takes over a STATIC child. An empty control
 * paints all in page colour. A click on a tab selects it and sends WM_COMMAND, and the selection
 * lays out the row again.
 */
#include "skin/tab_control.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/static_control.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace user = platform::user;
using testing::hostLog;

TEST(TabLayoutTest, TabsAreCaptionAndCapsWideTwoPixelsApart) {
    // Each tab is caption plus two 8-pixel caps wide, 2 pixels apart: 0 to 46, then 48 to
    // 48+56=104, then 106 to 172; rowEnd adds one more gap, 174.
    const TabRow row = LayOutTabs(8, 20, {30, 40, 50});
    ASSERT_EQ(row.tabs.size(), 3u);
    EXPECT_EQ(row.tabs[0], (RECT{0, 0, 46, 20}));
    EXPECT_EQ(row.tabs[1], (RECT{48, 0, 104, 20}));
    EXPECT_EQ(row.tabs[2], (RECT{106, 0, 172, 20}));
    EXPECT_EQ(row.rowEnd, 174);
    // At least a cap wide; no tabs, no row.
    EXPECT_EQ(LayOutTabs(8, 20, {-20}).tabs[0].right, 8);
    EXPECT_EQ(LayOutTabs(8, 20, {}).rowEnd, 0);
}

class TabControlTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host_ = Host(400, 200);
        // A STATIC child stands in for the template's control, and TakeOver turns it into the tab
        // control.
        hwnd_ = Control(host_, "STATIC", "OvTabCtrl", SS_LEFT, {10, 10, 310, 110}, 9);
        ASSERT_TRUE(tabs_.TakeOver(hwnd_, testing::skinLibrary()));
    }
    HWND host_ = nullptr;
    HWND hwnd_ = nullptr;
    TabControl tabs_;
};

TEST_F(TabControlTest, BeforeAnyTabTheWholeControlIsThePage) {
    user::invalidateRect(hwnd_, nullptr, true);
    EXPECT_EQ(tabs_.Row(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(hwnd_, 150, 50), kButtonArea);
    // With no tabs the row is empty, so even the top line is page colour.
    EXPECT_EQ(Pixel(hwnd_, 150, 0), kButtonArea);
}

TEST_F(TabControlTest, AClickOnATabSelectsItAndTellsTheParent) {
    tabs_.AddTab("Allgemein", 1);
    tabs_.AddTab("Netz", 2);
    tabs_.AddTab("Proxy", 3);
    const RECT before = tabs_.TabRect(2);
    const RECT second = tabs_.TabRect(1);
    // The gap between two tabs changes nothing.
    headless::click(hwnd_, {second.right, 5});
    user::runUntilIdle();
    EXPECT_EQ(tabs_.Selected(), -1);
    EXPECT_TRUE(hostLog().commands.empty());
    headless::click(hwnd_, {second.left + 3, 5});
    user::runUntilIdle();
    EXPECT_EQ(tabs_.Selected(), 1);
    ASSERT_EQ(hostLog().commands.size(), 1u);
    EXPECT_EQ(hostLog().commands[0].wParam, MAKEWPARAM(9, 1));
    EXPECT_EQ(hostLog().commands[0].lParam, reinterpret_cast<LPARAM>(hwnd_));
    // Measured in bold now, the selected tab grows and pushes the next one on.
    EXPECT_GT(tabs_.TabRect(1).right, second.right);
    EXPECT_GT(tabs_.TabRect(2).left, before.left);
    // The page below the row, the dark base line right of the row.
    user::invalidateRect(hwnd_, nullptr, true);
    const RECT row = tabs_.Row();
    EXPECT_EQ(Pixel(hwnd_, 150, row.bottom + 20), kButtonArea);
    EXPECT_EQ(Pixel(hwnd_, row.right + 10, row.bottom - 2), kNavy);
    EXPECT_EQ(Pixel(hwnd_, row.right + 10, row.bottom - 5), kWhite);
    EXPECT_EQ(Pixel(hwnd_, 0, row.bottom + 20), kNavy);  // the page's left edge
}

}  // namespace
}  // namespace skin
