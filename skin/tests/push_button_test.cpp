/*
 * Exercises PushButton taking over a plain BUTTON child. Once taken over, the button turns
 * owner-draw, resizes around its picture and caption, swaps pictures by state, and sends
 * BN_CLICKED only when released over itself. Buttons given one DefaultButtonSlot share a default
 * look, and a caption set later is parsed again. Every button is made by Button inside one lazily
 * created 300x200 host. Results are checked through client sizes and through pixels compared with
 * the skin's own bitmaps, and expected sizes come from measure rather than fixed numbers.
 */
#include "skin/push_button.h"

#include <gtest/gtest.h>

#include "platform/gdi/text.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "skin/fonts.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace gdi = platform::gdi;
namespace user = platform::user;
using testing::bitmapPixel;
using testing::hostLog;

// Returns the extent of text in a MakeFont font of the given face, height and weight, measured on
// the screen DC, so the expected sizes follow the platform's fonts.
SIZE measure(const char* face, int height, int weight, const std::string& text) {
    gdi::UniqueFont font = MakeFont(face, height, weight);
    HDC dc = user::getDC(nullptr);
    gdi::ScopedSelection selected(dc, font.get());
    const SIZE size = gdi::textExtent(dc, text);
    user::releaseDC(nullptr, dc);
    return size;
}

class PushButtonTest : public testing::SkinTest {
protected:
    HWND Button(const char* text, DWORD style = BS_PUSHBUTTON, RECT rect = {20, 20, 100, 44},
                int id = 5) {
        if (!host_) host_ = Host(300, 200);
        return Control(host_, WC_BUTTON, text, style, rect, id);
    }
    gdi::UniqueBitmap Picture(const std::string& name) {
        return gdi::UniqueBitmap(gdi::loadBitmap(testing::skinLibrary(), name));
    }
    HWND host_ = nullptr;
};

TEST_F(PushButtonTest, ImageButtonSizesAroundPictureAndCaption) {
    HWND hwnd = Button("OK");
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    EXPECT_EQ(button.Text().imageBase, "BLANK_B");
    EXPECT_EQ(user::getWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    const SIZE image = gdi::bitmapSize(Picture("BLANK_BI").get());
    ASSERT_GT(image.cx, 0);
    const SIZE text = measure(kArial, 11, FW_NORMAL, "OK");
    // Width is the wider of caption plus 6 and picture, plus 2; height is caption plus picture
    // plus 2. A 14x13 caption over a 60x20 picture gives {62, 35}.
    const SIZE expected{std::max<LONG>(text.cx + 6, image.cx) + 2, text.cy + image.cy + 2};
    EXPECT_EQ(ClientSize(hwnd), expected);
    RECT place{};
    user::getWindowRect(hwnd, &place);
    // The host's client area starts at screen x 100 and the button at x 20 in it, so resizing must
    // leave the left edge at 120.
    EXPECT_EQ(place.left, 100 + 20);  // the template's place stays
}

TEST_F(PushButtonTest, EachStateShowsItsPicture) {
    HWND hwnd = Button("OK");
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    auto normal = Picture("BLANK_BA");
    auto hover = Picture("BLANK_BO");
    auto disabled = Picture("BLANK_BI");
    // Checking only a pixel where the two pictures differ proves which one is drawn.
    const POINT differs = FirstDifference(normal.get(), hover.get());
    ASSERT_GE(differs.x, 0);
    // The picture is centred horizontally, so x0 is its left edge in client coordinates.
    const int x0 = (ClientSize(hwnd).cx - gdi::bitmapSize(normal.get()).cx) / 2;
    EXPECT_EQ(Pixel(hwnd, x0 + differs.x, differs.y),
              bitmapPixel(normal.get(), differs.x, differs.y));
    headless::mouseMove(hwnd, {2, 2});
    user::runUntilIdle();
    EXPECT_EQ(button.CurrentState(), PushButton::kHovering);
    EXPECT_EQ(Pixel(hwnd, x0 + differs.x, differs.y),
              bitmapPixel(hover.get(), differs.x, differs.y));
    user::enableWindow(hwnd, false);
    const POINT greyed = FirstDifference(normal.get(), disabled.get());
    ASSERT_GE(greyed.x, 0);
    EXPECT_EQ(Pixel(hwnd, x0 + greyed.x, greyed.y),
              bitmapPixel(disabled.get(), greyed.x, greyed.y));
}

TEST_F(PushButtonTest, LargeCaptionThreePieceButtonGrowsToItsCaption) {
    HWND hwnd = Button("Ja#@14");
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    // Here the suffix selects the three-piece look, and the expected size is measured in bold
    // Times at height 14.
    EXPECT_TRUE(button.Text().threePiece);
    const SIZE text = measure(kTimes, 14, FW_BOLD, "Ja");
    const SIZE image = gdi::bitmapSize(Picture("BLANK_BI").get());
    // A three-piece button is caption height plus 16 tall, whatever the picture's height.
    EXPECT_EQ(ClientSize(hwnd), (SIZE{std::max<LONG>(text.cx + 6, image.cx) + 2, text.cy + 16}));
    // The left cap is drawn at the top-left corner.
    auto left = Picture("BTN_L");
    EXPECT_EQ(Pixel(hwnd, 1, 3), bitmapPixel(left.get(), 1, 3));
}

TEST_F(PushButtonTest, PlainThreePieceButtonKeepsTheTemplateSize) {
    HWND hwnd = Button("Ja#@", BS_PUSHBUTTON, {20, 20, 97, 43});
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    EXPECT_TRUE(button.Text().threePiece);
    // Without a number in the suffix the caption does not resize the button, so the template's
    // 77x23 stays.
    EXPECT_EQ(ClientSize(hwnd), (SIZE{77, 23}));
    // The right cap stands right-aligned.
    auto right = Picture("BTN_R");
    const SIZE cap = gdi::bitmapSize(right.get());
    // Cap pixel 1 lands at 77 - cap.cx + 1 only if the cap's right edge meets the client's right
    // edge.
    EXPECT_EQ(Pixel(hwnd, 77 - cap.cx + 1, 4), bitmapPixel(right.get(), 1, 4));
}

TEST_F(PushButtonTest, AReleaseSendsTheCommandOnlyOverTheButton) {
    HWND hwnd = Button("OK");
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    // Pressed, moved out, released: nothing.
    headless::mouseDown(hwnd, {3, 3});
    user::runUntilIdle();
    EXPECT_EQ(button.CurrentState(), PushButton::kPressed);
    headless::mouseMove(hwnd, {-30, 3});
    user::runUntilIdle();
    EXPECT_NE(button.CurrentState(), PushButton::kPressed);
    headless::mouseUp(hwnd, {-30, 3});
    user::runUntilIdle();
    EXPECT_TRUE(hostLog().commands.empty());
    // Pressed, out, back in, released: one command.
    headless::mouseDown(hwnd, {3, 3});
    user::runUntilIdle();
    headless::mouseMove(hwnd, {-30, 3});
    user::runUntilIdle();
    // Coming back in while still held counts again, so this release gives the one click.
    headless::mouseMove(hwnd, {4, 4});
    user::runUntilIdle();
    headless::mouseUp(hwnd, {4, 4});
    user::runUntilIdle();
    ASSERT_EQ(hostLog().commands.size(), 1u);
    EXPECT_EQ(hostLog().commands[0].wParam, MAKEWPARAM(5, BN_CLICKED));
    EXPECT_EQ(hostLog().commands[0].lParam, reinterpret_cast<LPARAM>(hwnd));
    // The capture taken on press must be gone after the release.
    EXPECT_EQ(user::getCapture(), nullptr);
}

TEST_F(PushButtonTest, FocusOnAnotherButtonTakesTheDefaultLookAway) {
    // One slot shared by both buttons records the declared default and the focused button; the
    // default look follows that pair.
    DefaultButtonSlot slot;
    HWND first = Button("Ja", BS_DEFPUSHBUTTON, {10, 10, 60, 40}, 10);
    HWND second = Button("Nein", BS_PUSHBUTTON, {100, 10, 150, 40}, 11);
    user::setFocus(host_);
    PushButton yes, no;
    ASSERT_TRUE(yes.TakeOver(first, testing::skinLibrary(), &slot));
    ASSERT_TRUE(no.TakeOver(second, testing::skinLibrary(), &slot));
    EXPECT_TRUE(yes.IsDefault());
    EXPECT_EQ(slot.defaultButton, &yes);
    EXPECT_EQ(yes.CurrentState(), PushButton::kDefaultLook);
    EXPECT_EQ(no.CurrentState(), PushButton::kNormal);
    user::setFocus(second);
    EXPECT_EQ(slot.focused, &no);
    EXPECT_EQ(yes.CurrentState(), PushButton::kNormal);
    EXPECT_EQ(no.CurrentState(), PushButton::kDefaultLook);
    // Focus on a window that is not a slotted button clears slot.focused and returns the look to
    // the declared default.
    user::setFocus(host_);
    EXPECT_EQ(slot.focused, nullptr);
    EXPECT_EQ(yes.CurrentState(), PushButton::kDefaultLook);
    EXPECT_EQ(no.CurrentState(), PushButton::kNormal);
}

TEST_F(PushButtonTest, TheDialogManagerCannotChangeTheStyle) {
    HWND hwnd = Button("OK", BS_DEFPUSHBUTTON);
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    // BM_SETSTYLE must not undo the owner-draw type, yet WM_GETDLGCODE still answers as a default
    // push button.
    user::sendMessage(hwnd, BM_SETSTYLE, BS_PUSHBUTTON, 1);
    EXPECT_EQ(user::getWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(user::sendMessage(hwnd, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
    // Release restores the original button type.
    button.Release();
    EXPECT_EQ(user::getWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(PushButtonTest, NewTextIsParsedAgain) {
    HWND hwnd = Button("OK");
    PushButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), nullptr));
    // After the new text is parsed, the caption, the three-piece flag and an order of -3 come from
    // the suffixes, and the height is recomputed from a height-12 bold caption.
    user::setWindowText(hwnd, "Abbrechen#@12#-3");
    EXPECT_EQ(button.Text().caption, "Abbrechen");
    EXPECT_TRUE(button.Text().threePiece);
    EXPECT_EQ(button.Order(), -3);
    EXPECT_EQ(ClientSize(hwnd).cy, measure(kTimes, 12, FW_BOLD, "Abbrechen").cy + 16);
}

}  // namespace
}  // namespace skin
