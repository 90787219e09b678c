// Menus on the screen: pop-ups tracked with synthetic mouse and keyboard input, owner-drawn
// items, and the menu bar in a window's frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/menu.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/metrics.h"
#include "platform/user/mouse.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Integer midpoint, rounded down: {10, 20, 15, 25} gives (12, 22).
POINT centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class MenuTrackingTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Alpha (1), separator, &Beta (2), Gamma (3, greyed), &More > (Inner (4), Other (5)).
        menu_ = createPopupMenu();
        // more_ is attached to menu_ below, so destroying menu_ in TearDown destroys it as well.
        more_ = createPopupMenu();
        appendMenu(more_, MF_STRING, 4, "Inner");
        appendMenu(more_, MF_STRING, 5, "Other");
        // The positions are Alpha 0, separator 1, Beta 2, Gamma 3 and More 4, and the tests
        // address items by these positions.
        appendMenu(menu_, MF_STRING, 1, "Alpha");
        appendMenu(menu_, MF_SEPARATOR, 0);
        appendMenu(menu_, MF_STRING, 2, "&Beta\tCtrl+B");
        appendMenu(menu_, MF_STRING | MF_GRAYED, 3, "Gamma");
        appendMenu(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(more_), "&More");
        // The fixture's frame window owns every tracked pop-up and receives its commands.
        owner_ = frame();
    }
    void TearDown() override {
        destroyMenu(menu_);
        ControlTest::TearDown();
    }

    static void clickAt(POINT screen) {
        // A press and release at the same screen point.
        injectMouseButton(MouseButton::Left, true, screen);
        injectMouseButton(MouseButton::Left, false, screen);
    }
    // The screen centre of an item in the pop-up that shows `menu` now.
    static POINT itemCentre(HMENU menu, UINT position) {
        RECT rect{};
        // With no window given, the item is looked up in the pop-up now showing menu, and the call
        // fails once that pop-up is gone.
        EXPECT_TRUE(getMenuItemRect(nullptr, menu, position, &rect));
        return centre(rect);
    }
    static Step keys(std::vector<int> sequence) {
        // The sequence is copied into the step, so the step stays valid after the caller's vector
        // is gone.
        return [sequence](HWND) {
            for (int vk : sequence) headless::keyPress(vk);
        };
    }

    HMENU menu_ = nullptr;
    HMENU more_ = nullptr;
    HWND owner_ = nullptr;
};

TEST_F(MenuTrackingTest, AClickOnAnItemPostsItsCommandToTheOwner) {
    HWND shown = nullptr;
    // onIdle queues steps that run in order while trackPopupMenu's loop waits for input, each one
    // given a pop-up window; stepsLeft reports how many never ran.
    onIdle({[&](HWND popup) {
                shown = popup;
                EXPECT_TRUE(isWindowVisible(popup));
                // The owner holds capture during tracking, so every click goes to the menu loop
                // wherever it lands.
                EXPECT_EQ(getCapture(), owner_);
                clickAt(itemCentre(menu_, 3));  // greyed: stays open
            },
            [&](HWND) { clickAt(itemCentre(menu_, 2)); }});
    // Without TPM_RETURNCMD, trackPopupMenu returns true and posts the chosen command to the
    // owner.
    EXPECT_TRUE(trackPopupMenu(menu_, TPM_LEFTALIGN, 150, 150, owner_));
    EXPECT_EQ(stepsLeft(), 0u);
    EXPECT_FALSE(isWindow(shown));
    EXPECT_EQ(getCapture(), nullptr);
    RECT placed{};
    EXPECT_FALSE(getMenuItemRect(nullptr, menu_, 0, &placed));  // no longer shown

    // The command is posted, so it reaches the log only after the queue has run.
    runUntilIdle();
    auto chosen = commands(owner_);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].id, 2);
    // Code 0 and lParam 0 mark a command that came from a menu.
    EXPECT_EQ(chosen[0].code, 0);
    EXPECT_EQ(chosen[0].lParam, 0);

    auto init = messageLog().only({WM_INITMENUPOPUP});
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(menu_));
    auto selects = messageLog().only({WM_MENUSELECT});
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects.front().wParam), 3);  // Gamma was hovered first
    // The first selection notice is for Gamma, hovered on the way to the click, and carries the
    // highlight, mouse-select and greyed flags.
    EXPECT_EQ(HIWORD(selects.front().wParam) & (MF_HILITE | MF_MOUSESELECT | MF_GRAYED),
              MF_HILITE | MF_MOUSESELECT | MF_GRAYED);
    // The last notice, with low word 0, high word 0xFFFF and lParam 0, tells the owner the menu
    // has closed.
    EXPECT_EQ(selects.back().wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(selects.back().lParam, 0);
    EXPECT_EQ(messageLog().only({WM_ENTERMENULOOP}).size(), 1u);
    EXPECT_EQ(messageLog().only({WM_EXITMENULOOP}).size(), 1u);
}

TEST_F(MenuTrackingTest, KeysMoveOpenAndChoose) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        UINT expected;
    };
    // Nothing is selected when the menu opens, and a sub-menu opened by key selects its first
    // item. In "up wraps", Up reaches More, Right opens it on Inner and Down moves to Other,
    // giving 5. In "escape closes one level", Escape returns to More, then Up lands on greyed
    // Gamma and Up again on Beta, giving 2.
    const Case cases[] = {
        {"down skips the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, 2},
        {"up wraps to the end", {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 5},
        {"escape closes one level", {VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_UP, VK_RETURN}, 2},
        {"a mnemonic chooses", {'B'}, 2},
        {"a mnemonic opens a sub-menu", {'M', VK_RETURN}, 4},
        {"enter on a greyed item closes", {VK_UP, VK_UP, VK_RETURN}, 0},
        {"escape at the top closes", {VK_DOWN, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onIdle({keys(c.keys)});
        // With TPM_RETURNCMD the return value is the chosen ID, or 0 when nothing was chosen.
        EXPECT_EQ(trackPopupMenu(menu_, TPM_RETURNCMD, 150, 150, owner_),
                  static_cast<BOOL>(c.expected));
        EXPECT_EQ(getMenuState(menu_, 0, MF_BYPOSITION) & MF_HILITE, 0u);  // nothing left lit
    }
    runUntilIdle();
    EXPECT_TRUE(commands(owner_).empty());  // TPM_RETURNCMD posts nothing
}

TEST_F(MenuTrackingTest, HoveringOpensSubMenusBesideTheirItem) {
    // Hovering More, at position 4, opens its sub-menu without a click.
    onIdle({[&](HWND) { injectMouseMove(itemCentre(menu_, 4)); },
            [&](HWND deepest) {
                RECT parentItem{};
                getMenuItemRect(nullptr, menu_, 4, &parentItem);
                RECT inner{};
                ASSERT_TRUE(getMenuItemRect(nullptr, more_, 0, &inner));
                // Inner's left edge lies at most 7 pixels left of More's right edge, so the
                // sub-menu sits beside its item.
                EXPECT_GT(inner.left, parentItem.right - 8);
                RECT popup{};
                getWindowRect(deepest, &popup);
                // The pop-up starts 3 pixels above More, the width of its border, so Inner lines
                // up with More.
                EXPECT_EQ(popup.top, parentItem.top - 3);
                clickAt(centre(inner));
            }});
    EXPECT_EQ(trackPopupMenu(menu_, TPM_RETURNCMD, 150, 150, owner_), 4);
}

TEST_F(MenuTrackingTest, APressOutsideOrNoInputDismisses) {
    // (900, 700) is far from the pop-up opened at (150, 150), so this press dismisses the menu.
    onIdle({[&](HWND) { clickAt({900, 700}); }});
    EXPECT_EQ(trackPopupMenu(menu_, TPM_RETURNCMD, 150, 150, owner_), 0);
    EXPECT_EQ(stepsLeft(), 0u);

    // Headless, nobody answering: the menu closes at once.
    onIdle({});
    // With no steps queued, the loop finds no input and closes; the call still returns true
    // because no command is returned in this mode.
    EXPECT_TRUE(trackPopupMenu(menu_, 0, 150, 150, owner_));
    runUntilIdle();
    EXPECT_TRUE(commands(owner_).empty());
    EXPECT_EQ(getCapture(), nullptr);

    // A handle that names no menu and a null owner both make tracking fail.
    EXPECT_FALSE(trackPopupMenu(reinterpret_cast<HMENU>(0x7), 0, 0, 0, owner_));
    EXPECT_FALSE(trackPopupMenu(menu_, 0, 0, 0, nullptr));
}

TEST_F(MenuTrackingTest, PopUpsAlignAndStayOnTheScreen) {
    RECT rect{};
    onIdle({[&](HWND popup) { getWindowRect(popup, &rect); }});
    // Right and bottom alignment put the pop-up's lower-right corner at the given point.
    trackPopupMenu(menu_, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 300, 300, owner_);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 300);
    onIdle({[&](HWND popup) { getWindowRect(popup, &rect); }});
    // With default alignment the point would be the top-left corner, but near the screen's
    // lower-right the pop-up cannot fit there and is placed on the other side.
    trackPopupMenu(menu_, 0, 1020, 760, owner_);
    EXPECT_EQ(rect.right, 1020);  // flipped to the left of and above the point
    EXPECT_EQ(rect.bottom, 760);
}

TEST_F(MenuTrackingTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
    HMENU drawn = createPopupMenu();
    appendMenu(drawn, MF_OWNERDRAW, 11, "first");
    appendMenu(drawn, MF_OWNERDRAW | MF_CHECKED | MF_GRAYED, 12, "second");
    MENUITEMINFO data;
    data.fMask = MIIM_DATA;
    data.dwItemData = 0xAB;
    setMenuItemInfo(drawn, 0, true, data);
    data.dwItemData = 0xCD;
    setMenuItemInfo(drawn, 1, true, data);

    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> draws;
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd != owner_) return std::nullopt;
        if (message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measured.push_back(*measure);
            // Each item measures 60 by 20, so two items make the pop-up 60 wide and 40 tall inside
            // a 3-pixel border on every side.
            measure->itemWidth = 60;
            measure->itemHeight = 20;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            draws.push_back(*draw);
            gdi::UniqueBrush brush(
                gdi::createSolidBrush((draw->itemState & ODS_SELECTED) ? kGreen : kRed));
            gdi::fillRect(draw->hDC, draw->rcItem, brush.get());
            return TRUE;
        }
        return std::nullopt;
    };
    onIdle({[&](HWND popup) {
                RECT rect{};
                getWindowRect(popup, &rect);
                EXPECT_EQ(rect.right - rect.left, 60 + 2 * 3);
                EXPECT_EQ(rect.bottom - rect.top, 40 + 2 * 3);
                // y 13 falls in the first item (rows 3 to 23) and y 33 in the second (rows 23 to
                // 43), both at x 30 within columns 3 to 63.
                EXPECT_EQ(headless::pixel(popup, 30, 13), kRed);
                EXPECT_EQ(headless::pixel(popup, 30, 33), kRed);
                // Down selects the first item, which is then redrawn as selected.
                headless::keyPress(VK_DOWN);
            },
            [&](HWND popup) {
                EXPECT_EQ(headless::pixel(popup, 30, 13), kGreen);  // selected
                headless::keyPress(VK_ESCAPE);
            }});
    trackPopupMenu(drawn, 0, 100, 100, owner_);

    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].CtlType, ODT_MENU);
    // Menu items report control ID 0, and itemData is the value set through setMenuItemInfo.
    EXPECT_EQ(measured[0].CtlID, 0u);
    EXPECT_EQ(measured[0].itemID, 11u);
    EXPECT_EQ(measured[0].itemData, 0xABu);
    EXPECT_EQ(measured[1].itemData, 0xCDu);
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[0].CtlType, ODT_MENU);
    // For a menu, hwndItem carries the menu handle.
    EXPECT_EQ(draws[0].hwndItem, reinterpret_cast<HWND>(drawn));
    EXPECT_EQ(draws[0].itemAction, ODA_DRAWENTIRE);
    // The first item's rectangle starts inside the 3-pixel border and measures exactly 60 by 20.
    EXPECT_EQ(draws[0].rcItem, (RECT{3, 3, 63, 23}));
    EXPECT_EQ(draws[1].itemID, 12u);
    EXPECT_EQ(draws[1].itemData, 0xCDu);
    // The item's checked and greyed flags arrive as ODS_CHECKED and ODS_GRAYED.
    EXPECT_EQ(draws[1].itemState, ODS_CHECKED | ODS_GRAYED);
    // The third draw repaints only the change in selection.
    EXPECT_EQ(draws[2].itemAction, ODA_SELECT);
    EXPECT_EQ(draws[2].itemState, ODS_SELECTED);
    destroyMenu(drawn);
}

TEST_F(MenuTrackingTest, OwnerDrawnItemsThatTheOwnerLeavesAreDrawnPlainly) {
    HMENU drawn = createPopupMenu();
    appendMenu(drawn, MF_OWNERDRAW, 11, "A rather long entry");
    std::vector<UINT> asked;
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == owner_ && (message == WM_MEASUREITEM || message == WM_DRAWITEM))
            asked.push_back(message);
        return std::nullopt;  // the default handling: not taken
    };
    onIdle({[&](HWND popup) {
        RECT rect{};
        getWindowRect(popup, &rect);
        EXPECT_GT(rect.right - rect.left, 60);  // as wide as its text
        headless::keyPress(VK_ESCAPE);
    }});
    trackPopupMenu(drawn, 0, 100, 100, owner_);
    // Measuring is requested before any drawing, and both are requested even though the owner
    // answers neither.
    EXPECT_EQ(asked.front(), static_cast<UINT>(WM_MEASUREITEM));
    EXPECT_NE(std::find(asked.begin(), asked.end(), WM_DRAWITEM), asked.end());
    destroyMenu(drawn);
}

TEST_F(MenuTrackingTest, TheBackgroundBrushFillsThePopUp) {
    gdi::UniqueBrush green(gdi::createSolidBrush(kGreen));
    // The brush is set before tracking starts, so the pop-up fills with it from its first paint.
    setMenuBackground(menu_, green.get());
    onIdle({[&](HWND popup) {
        RECT client{};
        getClientRect(popup, &client);
        EXPECT_EQ(headless::pixel(popup, client.right - 5, 5), kGreen);      // beside Alpha's text
        EXPECT_EQ(headless::pixel(popup, 0, 0), sysColor(COLOR_3DHILIGHT));  // the border
    }});
    trackPopupMenu(menu_, 0, 100, 100, owner_);
}

class MenuBarTest : public MenuTrackingTest {
protected:
    void SetUp() override {
        MenuTrackingTest::SetUp();
        // The bar gets menu_ as File and a plain Help item with command 9.
        bar_ = createMenu();
        appendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menu_), "&File");
        appendMenu(bar_, MF_STRING, 9, "&Help");
        menu_ = nullptr;  // the bar owns it now
        window_ =
            topLevel(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 500, 400});
        // setMenu places the bar in the window's frame above the client area.
        ASSERT_TRUE(setMenu(window_, bar_));
        // Lets the frame change settle before the tests measure it.
        runUntilIdle();
    }
    void TearDown() override {
        destroyWindow(window_);
        destroyMenu(bar_);
        // menu_ is null by now, so the base TearDown's destroyMenu does not reach the bar's File
        // pop-up.
        MenuTrackingTest::TearDown();
    }
    POINT barItemCentre(UINT position) {
        RECT rect{};
        // With window_ given, the rectangle is that of the bar item in the window's frame, in
        // screen coordinates.
        EXPECT_TRUE(getMenuItemRect(window_, bar_, position, &rect));
        return centre(rect);
    }

    HMENU bar_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(MenuBarTest, TheBarLiesAboveTheClientAreaAndDrawsItsBackground) {
    RECT bar{};
    ASSERT_TRUE(getMenuBarRect(window_, &bar));
    POINT client{0, 0};
    clientToScreen(window_, &client);
    // In screen coordinates, the bar ends where the client area begins.
    EXPECT_EQ(bar.bottom, client.y);
    EXPECT_EQ(bar.bottom - bar.top, metrics::kMenuBar);
    EXPECT_EQ(bar.left, client.x);
    RECT file{};
    ASSERT_TRUE(getMenuItemRect(window_, bar_, 0, &file));
    EXPECT_EQ(file.left, bar.left);
    EXPECT_EQ(file.top, bar.top);

    gdi::UniqueBrush green(gdi::createSolidBrush(kGreen));
    setMenuBackground(bar_, green.get());
    drawMenuBar(window_);
    // Past the last item, in the window's raster (client coordinates above the client area).
    EXPECT_EQ(headless::pixel(window_, 390, -5), kGreen);
    EXPECT_EQ(headless::pixel(window_, 200, -10), kGreen);
}

TEST_F(MenuBarTest, AWindowsMenuGoesWithIt) {
    HMENU file = getSubMenu(bar_, 0);
    // The bar is part of window_'s non-client area, so a point on it hits the window itself.
    HWND hit = windowFromPoint(barItemCentre(0));
    EXPECT_EQ(hit, window_);
    RECT bar{};
    getMenuBarRect(window_, &bar);
    // A screen point one pixel inside the bar's corner hit-tests as HTMENU.
    EXPECT_EQ(sendMessage(window_, WM_NCHITTEST, 0, pointToLParam(bar.left + 1, bar.top + 1)),
              HTMENU);
    // Destroying the window also destroys its bar and the bar's sub-menus.
    destroyWindow(window_);
    EXPECT_FALSE(isMenu(bar_));
    EXPECT_FALSE(isMenu(file));
}

TEST_F(MenuBarTest, APressOnTheBarOpensThePopUpAndAClickChooses) {
    HWND fileWindow = nullptr;
    onIdle({[&](HWND popup) {
                fileWindow = popup;
                // Releasing the button over the same bar item leaves the pop-up open.
                injectMouseButton(MouseButton::Left, false, barItemCentre(0));  // stays open
                EXPECT_EQ(getMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE, MF_HILITE);
                RECT item{};
                getMenuItemRect(window_, bar_, 0, &item);
                RECT popupRect{};
                getWindowRect(popup, &popupRect);
                // The pop-up drops down from the item, with their left edges aligned.
                EXPECT_EQ(popupRect.left, item.left);
                EXPECT_EQ(popupRect.top, item.bottom);
            },
            [&](HWND) { clickAt(itemCentre(getSubMenu(bar_, 0), 0)); }});
    // The press starts the menu loop inside runUntilIdle, which then runs the queued steps.
    injectMouseButton(MouseButton::Left, true, barItemCentre(0));
    runUntilIdle();
    EXPECT_EQ(stepsLeft(), 0u);
    EXPECT_NE(fileWindow, nullptr);
    EXPECT_FALSE(isWindow(fileWindow));
    auto chosen = commands(window_);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].id, 1);
    // Once the loop ends, the bar item is no longer lit.
    EXPECT_EQ(getMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE, 0u);
    // A menu opened from the bar sends WM_INITMENU exactly once.
    EXPECT_EQ(messageLog().only({WM_INITMENU}).size(), 1u);
}

TEST_F(MenuBarTest, TheKeyboardReachesTheBar) {
    // F10 selects the first entry; Down opens it; the first item is chosen.
    onIdle({keys({VK_DOWN}), keys({VK_RETURN})});
    headless::keyPress(VK_F10);
    runUntilIdle();
    ASSERT_EQ(commands(window_).size(), 1u);
    EXPECT_EQ(commands(window_)[0].id, 1);

    // Alt + a mnemonic: an entry without a pop-up is chosen at once.
    messageLog().clear();
    // No steps are queued, because Help has no pop-up and nothing waits for input.
    onIdle({});
    headless::keyPress('H', VK_MENU);
    runUntilIdle();
    ASSERT_EQ(commands(window_).size(), 1u);
    EXPECT_EQ(commands(window_)[0].id, 9);

    // Alt + F opens File with its first item selected; Right goes on to Help.
    messageLog().clear();
    // Alt+F opens File on Alpha, Down skips the separator to Beta, and Return chooses it, giving
    // 2.
    onIdle({keys({VK_DOWN, VK_RETURN})});
    headless::keyPress('F', VK_MENU);
    runUntilIdle();
    ASSERT_EQ(commands(window_).size(), 1u);
    EXPECT_EQ(commands(window_)[0].id, 2);
}

}  // namespace
}  // namespace platform::user::testing
