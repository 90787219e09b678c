/*
 * Builds menus from resource item trees or by hand and checks that queries and edits can address
 * an item by its position in one menu or by a command ID searched through every nested sub-menu.
 * The fixture builds a fresh sample bar for each test with sampleBar and destroys it in TearDown,
 * so edits never carry over from one test to the next. A test that destroys the bar itself sets
 * bar_ to null. The tests cover item state, strings, item and menu info, and which menu owns a
 * sub-menu after insert, modify, remove, delete and destroy, plus loading a menu from a resource
 * library.
 */
#include "platform/user/controls/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/system/library.h"

namespace platform::user {
namespace {

// These command IDs are shared by the sample bar and by the menu resource loaded in MenuResource.
constexpr UINT kOpen = 100;
constexpr UINT kExit = 103;
constexpr UINT kOne = 101;
constexpr UINT kTwo = 102;
constexpr UINT kHelp = 104;

// File: Open, separator, Recent (One, Two), Exit; Help.
HMENU sampleBar() {
    // Each item is {text, id, flags, children}; loadMenuIndirect builds a pop-up item's children
    // into its sub-menu, and the pop-up item keeps id 0.
    std::vector<resources::MenuItem> items(2);
    items[0].text = "&File";
    items[0].flags = resources::kMenuPopup;
    items[0].children.resize(4);
    items[0].children[0] = {"&Open\tCtrl+O", kOpen, 0, {}};
    items[0].children[1] = {"", 0, resources::kMenuSeparator, {}};
    // Recent is both a pop-up and greyed, and the state checks below rely on both.
    items[0].children[2] = {"&Recent", 0, resources::kMenuPopup | resources::kMenuGrayed, {}};
    items[0].children[2].children = {{"One", kOne, resources::kMenuChecked, {}},
                                     {"Two", kTwo, 0, {}}};
    items[0].children[3] = {"E&xit", kExit, resources::kMenuGrayed, {}};
    items[1] = {"&Help", kHelp, 0, {}};
    return loadMenuIndirect(items);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { bar_ = sampleBar(); }
    void TearDown() override { destroyMenu(bar_); }
    // File sits at position 0 of the bar.
    HMENU file() const { return getSubMenu(bar_, 0); }
    HMENU bar_ = nullptr;
};

TEST_F(MenuTest, ItemsAnswerByPositionAndByCommandThroughSubMenus) {
    ASSERT_TRUE(isMenu(bar_));
    EXPECT_EQ(getMenuItemCount(bar_), 2);
    EXPECT_EQ(getMenuItemId(bar_, 0), UINT(-1));  // opens a pop-up
    EXPECT_EQ(getMenuItemId(bar_, 1), kHelp);
    // A position past the end also yields UINT(-1).
    EXPECT_EQ(getMenuItemId(bar_, 2), UINT(-1));
    // Help is a plain command item, so it has no sub-menu.
    EXPECT_EQ(getSubMenu(bar_, 1), nullptr);
    ASSERT_NE(file(), nullptr);
    EXPECT_EQ(getMenuItemCount(file()), 4);

    EXPECT_EQ(menuString(bar_, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(menuString(bar_, kOpen, MF_BYCOMMAND), "&Open\tCtrl+O");
    EXPECT_EQ(menuString(bar_, kTwo, MF_BYCOMMAND), "Two");  // two levels down
    // An unknown command yields an empty string rather than an error.
    EXPECT_EQ(menuString(bar_, 999, MF_BYCOMMAND), "");
    char buffer[6];
    // The 6-byte buffer holds five characters plus the terminator, so the text is cut to "&Open"
    // and 5 is returned.
    EXPECT_EQ(getMenuString(bar_, kOpen, buffer, sizeof buffer, MF_BYCOMMAND), 5);
    EXPECT_STREQ(buffer, "&Open");
    // With no buffer the full length comes back: "&Open\tCtrl+O" is 12 characters, counting the
    // tab as one.
    EXPECT_EQ(getMenuString(bar_, kOpen, nullptr, 0, MF_BYCOMMAND), 12);

    EXPECT_EQ(getMenuState(bar_, kOne, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(getMenuState(bar_, kExit, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(getMenuState(file(), 1, MF_BYPOSITION), MF_SEPARATOR);
    // For a pop-up, the high byte holds its item count: Recent has two items, giving 2 << 8
    // alongside MF_POPUP and MF_GRAYED.
    EXPECT_EQ(getMenuState(file(), 2, MF_BYPOSITION), (2u << 8) | MF_POPUP | MF_GRAYED);
    // An unknown command gives UINT(-1), which cannot be mistaken for a state of zero.
    EXPECT_EQ(getMenuState(bar_, 999, MF_BYCOMMAND), UINT(-1));
    // A handle that names no menu gives -1.
    EXPECT_EQ(getMenuItemCount(reinterpret_cast<HMENU>(0x12345)), -1);
}

TEST_F(MenuTest, EnableAndCheckReturnTheStateBefore) {
    // Each call returns the state the item had before, so enabling Exit returns its original
    // MF_GRAYED.
    EXPECT_EQ(enableMenuItem(bar_, kExit, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(getMenuState(bar_, kExit, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(enableMenuItem(bar_, kExit, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_ENABLED));
    // Open was plainly enabled, hence 0; MF_DISABLED is kept apart from MF_GRAYED, as the state
    // read next shows.
    EXPECT_EQ(enableMenuItem(file(), 0, MF_BYPOSITION | MF_DISABLED), 0);
    EXPECT_EQ(getMenuState(bar_, kOpen, MF_BYCOMMAND), MF_DISABLED);
    // -1 marks an item that was not found.
    EXPECT_EQ(enableMenuItem(bar_, 999, MF_BYCOMMAND | MF_GRAYED), -1);

    EXPECT_EQ(checkMenuItem(bar_, kOne, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(checkMenuItem(bar_, kOne, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Checking Two does not uncheck One, because these items form no radio group, as the final
    // check of One confirms.
    EXPECT_EQ(checkMenuItem(bar_, kTwo, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(getMenuState(bar_, kTwo, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(checkMenuItem(bar_, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    EXPECT_EQ(getMenuState(bar_, kOne, MF_BYCOMMAND), MF_CHECKED);
}

TEST_F(MenuTest, InsertModifyRemoveAndDelete) {
    HMENU help = createPopupMenu();
    // Inserting Tools at position 1 pushes Help to position 2.
    ASSERT_TRUE(
        insertMenu(bar_, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Tools"));
    // An insert by command goes in front of that command inside whichever sub-menu holds it, here
    // File.
    EXPECT_TRUE(insertMenu(bar_, kExit, MF_BYCOMMAND, 105, "Save"));  // before Exit, in File
    EXPECT_EQ(getMenuItemId(file(), 3), 105u);
    EXPECT_EQ(getMenuItemId(file(), 4), kExit);
    EXPECT_TRUE(appendMenu(help, MF_STRING, 200, "A"));
    EXPECT_TRUE(insertMenu(help, 99, MF_BYPOSITION, 201, "B"));  // past the end: appended
    EXPECT_EQ(getMenuItemId(help, 1), 201u);
    EXPECT_EQ(getSubMenu(bar_, 1), help);
    EXPECT_EQ(getMenuItemId(bar_, 2), kHelp);

    // A sub-menu replaced at a position goes with the item it was.
    HMENU replacement = createPopupMenu();
    appendMenu(replacement, MF_STRING, 300, "C");
    // Modifying with MF_POPUP destroys the sub-menu the item held before, as isMenu(help) shows.
    EXPECT_TRUE(modifyMenu(bar_, 1, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW,
                           reinterpret_cast<UINT_PTR>(replacement), "&Tools"));
    EXPECT_FALSE(isMenu(help));
    EXPECT_EQ(getSubMenu(bar_, 1), replacement);
    EXPECT_EQ(menuString(bar_, 1, MF_BYPOSITION), "&Tools");  // owner-drawn keeps its text
    EXPECT_EQ(getMenuState(bar_, 1, MF_BYPOSITION) & MF_OWNERDRAW, MF_OWNERDRAW);
    // Modifying by command can change the ID as well: 106 replaces kOpen.
    EXPECT_TRUE(modifyMenu(bar_, kOpen, MF_BYCOMMAND | MF_GRAYED, 106, "Open again"));
    EXPECT_EQ(menuString(bar_, 106, MF_BYCOMMAND), "Open again");
    EXPECT_EQ(getMenuState(bar_, 106, MF_BYCOMMAND), MF_GRAYED);
    // Modifying an unknown command fails.
    EXPECT_FALSE(modifyMenu(bar_, 999, MF_BYCOMMAND, 1, "x"));

    // removeMenu hands the sub-menu back; deleteMenu destroys it.
    EXPECT_TRUE(removeMenu(bar_, 1, MF_BYPOSITION));
    EXPECT_TRUE(isMenu(replacement));
    // With Tools gone, the bar holds File and Help again.
    EXPECT_EQ(getMenuItemCount(bar_), 2);
    // The handed-back sub-menu can be attached again, and destroying the bar below shows the bar
    // owns it once more.
    EXPECT_TRUE(appendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(replacement), "Again"));
    // File now reads Open, separator, Recent, Save, Exit, so position 2 is Recent.
    HMENU recent = getSubMenu(file(), 2);
    EXPECT_TRUE(deleteMenu(file(), 2, MF_BYPOSITION));
    EXPECT_FALSE(isMenu(recent));
    // Save (105) is found inside File by searching from the bar; the second delete fails because
    // the item is gone.
    EXPECT_TRUE(deleteMenu(bar_, 105, MF_BYCOMMAND));
    EXPECT_FALSE(deleteMenu(bar_, 105, MF_BYCOMMAND));
    // The bar has three items, so position 7 does not exist.
    EXPECT_FALSE(removeMenu(bar_, 7, MF_BYPOSITION));

    // Destroying the bar destroys what hangs below it.
    HMENU fileMenu = file();
    EXPECT_TRUE(destroyMenu(bar_));
    EXPECT_FALSE(isMenu(fileMenu));
    EXPECT_FALSE(isMenu(replacement));
    // The destroyed handle is no longer a menu, so a second destroy fails.
    EXPECT_FALSE(destroyMenu(bar_));
    // Nulling bar_ keeps TearDown from destroying the bar a second time.
    bar_ = nullptr;
}

TEST_F(MenuTest, ItemInfoCarriesDataTypeAndText) {
    MENUITEMINFO set;
    // Only the fields named in fMask are applied, so Open keeps its text and ID while its type and
    // data change.
    set.fMask = MIIM_FTYPE | MIIM_DATA;
    set.fType = MFT_OWNERDRAW;
    set.dwItemData = 0xFEEDF00D;
    // false selects the item by command; true, as in getMenuItemInfo below, selects by position.
    EXPECT_TRUE(setMenuItemInfo(bar_, kOpen, false, set));

    MENUITEMINFO got;
    got.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_STRING;
    // Position 0 of File is the Open item that was changed by command above.
    EXPECT_TRUE(getMenuItemInfo(file(), 0, true, got));
    EXPECT_EQ(got.fType, MFT_OWNERDRAW);
    EXPECT_EQ(got.dwItemData, 0xFEEDF00Du);
    EXPECT_EQ(got.wID, kOpen);
    EXPECT_EQ(got.cch, 12u);  // no buffer: the text's length
    char text[32];
    got.dwTypeData = text;
    got.cch = sizeof text;
    // With a buffer and its size in cch, the text itself is copied.
    EXPECT_TRUE(getMenuItemInfo(file(), 0, true, got));
    EXPECT_STREQ(text, "&Open\tCtrl+O");

    MENUITEMINFO insert;
    insert.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
    insert.dwTypeData = const_cast<char*>("Inserted");
    insert.wID = 77;
    insert.fState = MFS_CHECKED | MFS_GRAYED;
    insert.dwItemData = 5;
    // Inserted at position 0, ahead of File.
    EXPECT_TRUE(insertMenuItem(bar_, 0, true, insert));
    EXPECT_EQ(getMenuItemId(bar_, 0), 77u);
    // MFS_GRAYED is reported as both the greyed and the disabled bits.
    EXPECT_EQ(getMenuState(bar_, 77, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED | MF_DISABLED);

    MENUITEMINFO wrongSize;
    // A cbSize that differs from the structure's size is rejected.
    wrongSize.cbSize = 4;
    wrongSize.fMask = MIIM_ID;
    EXPECT_FALSE(setMenuItemInfo(bar_, 77, false, wrongSize));
    // An unknown command fails.
    EXPECT_FALSE(getMenuItemInfo(bar_, 999, false, got));
}

TEST_F(MenuTest, BackgroundBrushesReachSubMenusOnRequest) {
    gdi::UniqueBrush white(gdi::createSolidBrush(RGB(255, 255, 255)));
    MENUINFO info;
    // MIM_APPLYTOSUBMENUS copies the brush and the data from File to every menu below it.
    info.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS | MIM_MENUDATA;
    info.hbrBack = white.get();
    info.dwMenuData = 9;
    EXPECT_TRUE(setMenuInfo(file(), info));
    // Clearing the bar's brush afterwards does not reach File's sub-menus.
    EXPECT_TRUE(setMenuBackground(bar_, nullptr));

    MENUINFO got;
    got.fMask = MIM_BACKGROUND | MIM_MENUDATA;
    // Recent picked up both values from File.
    EXPECT_TRUE(getMenuInfo(getSubMenu(file(), 2), got));  // Recent, below File
    EXPECT_EQ(got.hbrBack, white.get());
    EXPECT_EQ(got.dwMenuData, 9u);
    EXPECT_TRUE(getMenuInfo(bar_, got));
    EXPECT_EQ(got.hbrBack, nullptr);
    // A handle that names no menu fails.
    EXPECT_FALSE(getMenuInfo(reinterpret_cast<HMENU>(0x3), got));
}

TEST(MenuResource, LoadsTheMenuOfAResourceLibrary) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    // The library is looked up under the build folder named by the environment, so the test stops
    // with a message when the variable is unset.
    ASSERT_NE(build, nullptr) << "DASHPORT_BUILD_DIR names the build folder";
    std::string error;
    Library library = Library::load(
        (std::filesystem::path(build) / "lib" / "fixture_resources.so").string(), &error);
    // error holds Library::load's message when loading fails.
    ASSERT_TRUE(library.isLoaded()) << error;
    HMENU menu = loadMenu(library, 128);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(getMenuItemCount(menu), 2);
    EXPECT_EQ(menuString(menu, 0, MF_BYPOSITION), "&Datei");
    // The resource uses the sample bar's command IDs, so kOpen and kTwo find its items, and
    // non-ASCII text survives loading.
    EXPECT_EQ(menuString(menu, kOpen, MF_BYCOMMAND), "&Öffnen\tStrg+O");
    EXPECT_EQ(getMenuState(menu, kTwo, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(getMenuState(getSubMenu(menu, 0), 2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    destroyMenu(menu);
    // An ID the library does not contain yields null.
    EXPECT_EQ(loadMenu(library, 999), nullptr);
}

}  // namespace
}  // namespace platform::user
