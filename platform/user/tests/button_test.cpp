/*
 * Exercises the built-in BUTTON class inside a frame from the control fixture. Input is queued
 * through the headless display and delivered by runUntilIdle. Notifications are read from the
 * WM_COMMAND messages the parent logged, and drawing is checked pixel by pixel. The cases cover
 * pressing and releasing, the keyboard and BM_CLICK, check states by style, radio groups, owner
 * drawing, system colours with the parent's WM_CTLCOLORSTATIC brush, and superclassing.
 */
#include "platform/user/controls/button.h"

#include <gtest/gtest.h>

#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/mouse.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/controls_fixture.h"

namespace platform::user::testing {
namespace {

class ButtonTest : public ControlTest {
protected:
    // The defaults give a 100 by 30 button with identifier 7, the identifier the click tests
    // expect in WM_COMMAND.
    HWND button(HWND parent, DWORD style, RECT rect = {10, 10, 110, 40}, int id = 7,
                const char* text = "Go") {
        return control(parent, WC_BUTTON, text, style, rect, id);
    }
};

TEST_F(ButtonTest, AClickNotifiesTheParentOnlyWhenReleasedOverTheButton) {
    HWND parent = frame();
    HWND hwnd = button(parent, BS_PUSHBUTTON);
    ASSERT_NE(hwnd, nullptr);

    // A full click focuses the button and sends one BN_CLICKED that carries the button's handle in
    // lParam.
    headless::click(hwnd, {5, 5});
    runUntilIdle();
    auto clicks = commands(parent);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 7);
    EXPECT_EQ(clicks[0].code, BN_CLICKED);
    EXPECT_EQ(clicks[0].lParam, reinterpret_cast<LPARAM>(hwnd));
    EXPECT_EQ(getFocus(), hwnd);

    // Pressed, moved out (shown raised), released outside: nothing.
    messageLog().clear();
    headless::mouseDown(hwnd, {5, 5});
    runUntilIdle();
    // BST_PUSHED follows whether the pointer is over the pressed button: it is set on the press
    // and cleared once the pointer moves to x 150, past the 100-pixel-wide button.
    EXPECT_EQ(sendMessage(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    headless::mouseMove(hwnd, {150, 5});
    runUntilIdle();
    EXPECT_EQ(sendMessage(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    headless::mouseUp(hwnd, {150, 5});
    runUntilIdle();
    EXPECT_TRUE(commands(parent).empty());

    // Out and back in before releasing: one click.
    headless::mouseDown(hwnd, {5, 5});
    headless::mouseMove(hwnd, {150, 5});
    headless::mouseMove(hwnd, {6, 6});
    headless::mouseUp(hwnd, {6, 6});
    runUntilIdle();
    EXPECT_EQ(commands(parent).size(), 1u);
    // Coming back inside before the release restores the click, and after the release the button
    // no longer holds the capture.
    EXPECT_EQ(getCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceAndBmClickClickToo) {
    HWND parent = frame();
    HWND hwnd = button(parent, BS_PUSHBUTTON);
    setFocus(hwnd);
    // Space on the focused button clicks like the mouse. BM_CLICK clicks synchronously, so the
    // count rises without running the loop, and a disabled button ignores it.
    headless::keyPress(VK_SPACE);
    runUntilIdle();
    EXPECT_EQ(commands(parent).size(), 1u);
    sendMessage(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(commands(parent).size(), 2u);
    enableWindow(hwnd, false);
    sendMessage(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(commands(parent).size(), 2u);
}

TEST_F(ButtonTest, CheckStateFollowsClicksAndMessagesByType) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> afterClicks;  // BM_GETCHECK after each click
        LRESULT setTwo;                    // BM_GETCHECK after BM_SETCHECK(2)
    };
    // BS_CHECKBOX does not change itself on a click but still notifies. BM_SETCHECK with
    // BST_INDETERMINATE makes a two-state box checked and a three-state box indeterminate, and
    // leaves a push button unchecked. BS_AUTO3STATE cycles through checked, indeterminate and
    // unchecked.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}, BST_CHECKED},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}, BST_CHECKED},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}, BST_INDETERMINATE},
        {BS_PUSHBUTTON, {BST_UNCHECKED}, BST_UNCHECKED},
    };
    HWND parent = frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND hwnd = button(parent, c.style);
        for (LRESULT expected : c.afterClicks) {
            headless::click(hwnd, {5, 5});
            runUntilIdle();
            EXPECT_EQ(sendMessage(hwnd, BM_GETCHECK, 0, 0), expected);
        }
        EXPECT_EQ(commands(parent).size(), c.afterClicks.size());  // every click notifies
        sendMessage(hwnd, BM_SETCHECK, BST_INDETERMINATE, 0);
        EXPECT_EQ(sendMessage(hwnd, BM_GETCHECK, 0, 0), c.setTwo);
        // Each case destroys its button and clears the log, so the next case counts only its own
        // notifications.
        destroyWindow(hwnd);
        messageLog().clear();
    }
}

TEST_F(ButtonTest, AutoRadioButtonsCheckOneOfTheirGroup) {
    HWND parent = frame();
    // WS_GROUP starts a group: second has none and so joins first's group, while nextGroup starts
    // another.
    HWND first = button(parent, BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 100, 30}, 1);
    HWND second = button(parent, BS_AUTORADIOBUTTON, {10, 40, 100, 60}, 2);
    HWND nextGroup = button(parent, BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 100, 90}, 3);
    sendMessage(first, BM_SETCHECK, BST_CHECKED, 0);
    sendMessage(nextGroup, BM_SETCHECK, BST_CHECKED, 0);

    // Clicking second unchecks only first and leaves the other group's check alone. It also moves
    // WS_TABSTOP to the checked button and notifies once with identifier 2.
    headless::click(second, {5, 5});
    runUntilIdle();
    EXPECT_EQ(sendMessage(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(sendMessage(second, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(sendMessage(nextGroup, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(getWindowLong(second, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(getWindowLong(first, GWL_STYLE) & WS_TABSTOP);
    ASSERT_EQ(commands(parent).size(), 1u);
    EXPECT_EQ(commands(parent)[0].id, 2);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParent) {
    HWND parent = frame();
    std::vector<DRAWITEMSTRUCT> drawn;
    // The parent answers WM_DRAWITEM by filling the item rectangle red, and keeps a copy of each
    // DRAWITEMSTRUCT so its states can be inspected.
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd != parent || message != WM_DRAWITEM) return std::nullopt;
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawn.push_back(*draw);
        gdi::UniqueBrush red(gdi::createSolidBrush(RGB(255, 0, 0)));
        gdi::fillRect(draw->hDC, draw->rcItem, red.get());
        return TRUE;
    };
    HWND hwnd = button(parent, BS_OWNERDRAW, {10, 10, 60, 30}, 9);
    runUntilIdle();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(drawn.back().CtlID, 9u);
    EXPECT_EQ(drawn.back().hwndItem, hwnd);
    // rcItem is the client area: the button at {10, 10, 60, 30} is 50 by 20.
    EXPECT_EQ(drawn.back().rcItem, (RECT{0, 0, 50, 20}));
    EXPECT_EQ(drawn.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(headless::pixel(hwnd, 25, 10), RGB(255, 0, 0));

    headless::mouseDown(hwnd, {5, 5});
    runUntilIdle();
    // While the button is pressed, the parent is asked to redraw it with ODS_SELECTED.
    EXPECT_EQ(drawn.back().itemState & ODS_SELECTED, ODS_SELECTED);
    headless::mouseUp(hwnd, {5, 5});
    runUntilIdle();
    EXPECT_EQ(commands(parent).size(), 1u);
}

TEST_F(ButtonTest, PaintsInTheSystemColoursAndTheParentsBrush) {
    HWND parent = frame();
    HWND push = button(parent, BS_PUSHBUTTON, {10, 10, 110, 40}, 1, "");
    HWND check = button(parent, BS_AUTOCHECKBOX, {10, 50, 110, 70}, 2, "");
    gdi::UniqueBrush green(gdi::createSolidBrush(RGB(0, 255, 0)));
    // The parent's WM_CTLCOLORSTATIC answer supplies the check box's background; the check box is
    // repainted afterwards so that it uses the green brush.
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(green.get());
        return std::nullopt;
    };
    invalidateRect(check, nullptr, true);
    runUntilIdle();
    EXPECT_EQ(headless::pixel(push, 50, 15), sysColor(COLOR_BTNFACE));
    // The push button is 100 by 30, so (0, 0) is the top-left highlight edge and (99, 29) is the
    // bottom-right dark-shadow pixel.
    EXPECT_EQ(headless::pixel(push, 0, 0), sysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(headless::pixel(push, 99, 29), sysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(headless::pixel(check, 80, 10), RGB(0, 255, 0));  // the parent's background
    // The 13-pixel box is centred in the 20-pixel-high control: (20 - 13) / 2 = 3, so its top row
    // is y 3.
    const int boxTop = (20 - 13) / 2;
    EXPECT_EQ(headless::pixel(check, 6, boxTop + 3), sysColor(COLOR_WINDOW));  // the well
    sendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    runUntilIdle();
    EXPECT_EQ(headless::pixel(check, 5, boxTop + 7), sysColor(COLOR_WINDOWTEXT));  // the tick
}

TEST_F(ButtonTest, SuperclassesTakeTheBuiltInClasses) {
    auto base = classInfo("BUTTON");
    ASSERT_TRUE(base.has_value());
    // The lowercase name still finds the STATIC class, so class lookup ignores case.
    auto statics = classInfo("static");
    ASSERT_TRUE(statics.has_value());
    EXPECT_EQ(statics->style & (CS_DBLCLKS | CS_PARENTDC), CS_DBLCLKS | CS_PARENTDC);
    EXPECT_EQ(statics->background, nullptr);

    // Static so that the lambda, having no captures, still converts to the WNDPROC function
    // pointer.
    static WNDPROC baseProc = base->windowProc;
    WindowClass super = *base;
    super.className = "SuperButton";
    // The superclass answers BM_GETCHECK itself and passes every other message on to the BUTTON
    // procedure.
    super.windowProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == BM_GETCHECK) return 42;
        return callWindowProc(baseProc, hwnd, message, wParam, lParam);
    };
    ASSERT_NE(registerClass(super), 0);
    HWND parent = frame();
    HWND hwnd = control(parent, "SuperButton", "x", BS_PUSHBUTTON, {0, 0, 50, 20}, 3);
    headless::click(hwnd, {5, 5});
    runUntilIdle();
    EXPECT_EQ(commands(parent).size(), 1u);  // the base class still clicks
    EXPECT_EQ(sendMessage(hwnd, BM_GETCHECK, 0, 0), 42);
    destroyWindow(hwnd);
    EXPECT_TRUE(unregisterClass("SuperButton"));
}

}  // namespace
}  // namespace platform::user::testing
