/*
 * Checks MenuBarSkin, which is attached to a window with a menu. It makes every bar and popup
 * entry owner-drawn, except separators, and answers WM_MEASUREITEM and WM_DRAWITEM for them
 * through HandleMessage. The fixture builds a "Datei" popup with a checked "Eins", a separator and
 * a greyed "Zwei". It attaches the skin in SetUp and releases it in TearDown. Send returns -1 when
 * the skin declines a message.
 */
#include "skin/menu_bar_skin.h"

#include <gtest/gtest.h>

#include "platform/gdi/icon.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/user/controls/menu.h"
#include "platform/user/messaging.h"
#include "platform/user/owner_draw.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace gdi = platform::gdi;
namespace user = platform::user;
using gdi::testing::Canvas;

class MenuBarSkinTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        bar_ = user::createMenu();
        popup_ = user::createPopupMenu();
        user::appendMenu(popup_, MF_STRING | MF_CHECKED, 0x8001, "&Eins");
        user::appendMenu(popup_, MF_SEPARATOR, 0);
        user::appendMenu(popup_, MF_STRING | MF_GRAYED, 0x8002, "Zwei");
        user::appendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup_), "&Datei");
        window_ = user::createWindow(0, "SkinTestHost", "menu", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     50, 50, 300, 200, nullptr, bar_);
        hosts_.push_back(window_);
        skin_.Attach(window_, testing::componentLibrary());
    }
    void TearDown() override {
        skin_.Release();
        SkinTest::TearDown();
    }
    // wParam is always 0, which marks a menu rather than a control. The data goes in as lParam, as
    // owner-draw messages carry it.
    LRESULT Send(UINT message, void* data) {
        LRESULT result = 0;
        const bool taken =
            skin_.HandleMessage(window_, message, 0, reinterpret_cast<LPARAM>(data), result);
        return taken ? result : -1;
    }
    HMENU bar_ = nullptr;
    HMENU popup_ = nullptr;
    HWND window_ = nullptr;
    MenuBarSkin skin_;
};

TEST_F(MenuBarSkinTest, AttachingMakesEveryEntryOwnerDrawn) {
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(user::getMenuItemInfo(bar_, 0, true, info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    // Bar entries carry kMenuBarItem as their item data, which the skin uses to tell them from
    // popup entries.
    EXPECT_EQ(info.dwItemData, MenuBarSkin::kMenuBarItem);
    ASSERT_TRUE(user::getMenuItemInfo(popup_, 0, true, info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    ASSERT_TRUE(user::getMenuItemInfo(popup_, 1, true, info));
    EXPECT_EQ(info.fType, MFT_SEPARATOR);  // separators stay
    MENUINFO menu;
    menu.fMask = MIM_BACKGROUND;
    ASSERT_TRUE(user::getMenuInfo(bar_, menu));
    EXPECT_EQ(menu.hbrBack, skin_.MenuBarBrush());
}

TEST_F(MenuBarSkinTest, PopupEntriesAreSixteenHighAndSixteenWiderThanTheirText) {
    // Fields in order: type, control identifier, item identifier, width, a proposed height of 19,
    // and item data. A popup entry gets a height of 16, whatever was proposed.
    MEASUREITEMSTRUCT item{ODT_MENU, 0, 0x8002, 0, 19, 0};
    EXPECT_EQ(Send(WM_MEASUREITEM, &item), TRUE);
    EXPECT_EQ(item.itemHeight, 16u);
    const UINT popupWidth = item.itemWidth;
    // A bar entry is identified by its popup's handle as the item identifier and kMenuBarItem as
    // the data. It keeps the proposed height of 19.
    MEASUREITEMSTRUCT onBar{ODT_MENU, 0,  static_cast<UINT>(reinterpret_cast<uintptr_t>(popup_)),
                            0,        19, MenuBarSkin::kMenuBarItem};
    EXPECT_EQ(Send(WM_MEASUREITEM, &onBar), TRUE);
    EXPECT_EQ(onBar.itemHeight, 19u);  // the platform's height stays
    EXPECT_GT(onBar.itemWidth, 0u);
    EXPECT_GT(popupWidth, 16u);
    // Controls' items are not the skin's.
    MEASUREITEMSTRUCT control{ODT_MENU, 5, 0x8002, 0, 19, 0};
    EXPECT_EQ(Send(WM_MEASUREITEM, &control), -1);
}

TEST_F(MenuBarSkinTest, ACheckedEntryShowsTheCheckAndItsTextSixteenIn) {
    Canvas canvas(120, 16);
    // The menu handle stands in the window field, as menus report it in owner-draw messages.
    DRAWITEMSTRUCT item{ODT_MENU,
                        0,
                        0x8001,
                        ODA_DRAWENTIRE,
                        ODS_CHECKED,
                        reinterpret_cast<HWND>(popup_),
                        canvas.dc(),
                        {0, 0, 120, 16},
                        0};
    EXPECT_EQ(Send(WM_DRAWITEM, &item), TRUE);
    // The 13-pixel CHECK icon is drawn into a reference canvas. The entry's first 13 x 13 pixels
    // must match it exactly.
    gdi::UniqueIcon check(gdi::loadIcon(testing::componentLibrary(), "CHECK", 13));
    ASSERT_TRUE(check);
    Canvas expected(13, 13);
    gdi::drawIconEx(expected.dc(), 0, 0, check.get(), 13, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(canvas.at(x, y), expected.at(x, y)) << x << "," << y;
    // The text's ink lies right of 16 pixels; nothing below the icon but white up to there.
    const RECT ink = canvas.inkBox();
    EXPECT_LT(ink.left, 13);  // the icon
    bool textInk = false;
    // Every non-white pixel right of the icon must lie at x 16 or beyond, and at least one must
    // exist.
    for (int y = 0; y < 16; ++y)
        for (int x = 13; x < 120; ++x) {
            if (canvas.at(x, y) == kWhite) continue;
            EXPECT_GE(x, 16) << y;
            textInk = true;
        }
    EXPECT_TRUE(textInk);
}

TEST_F(MenuBarSkinTest, SelectedEntriesAreBlueWithABlackOutlineAndDisabledOnesGrey) {
    Canvas canvas(120, 16);
    DRAWITEMSTRUCT item{ODT_MENU,
                        0,
                        0x8002,
                        ODA_SELECT,
                        ODS_SELECTED,
                        reinterpret_cast<HWND>(popup_),
                        canvas.dc(),
                        {0, 0, 120, 16},
                        0};
    Send(WM_DRAWITEM, &item);
    // A selected entry has black at opposite corners for the outline and kHighlight in the middle.
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    EXPECT_EQ(canvas.at(119, 15), kBlack);
    EXPECT_EQ(canvas.at(60, 8), kHighlight);
    Canvas greyed(120, 16);
    item.hDC = greyed.dc();
    item.itemState = ODS_GRAYED;
    Send(WM_DRAWITEM, &item);
    for (COLORREF colour : greyed.inkColours()) EXPECT_EQ(colour, kDimText);
    // The loop above would pass with no ink at all, so this checks that something was drawn.
    EXPECT_FALSE(greyed.inkColours().empty());
}

}  // namespace
}  // namespace skin
