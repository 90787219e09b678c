/*
 * Exercises CheckButton, which takes over an existing button window and redraws it. It sizes the
 * window to a mark from the CHECKBTN strip plus the caption. Clicks and the space key toggle the
 * mark and send BN_CLICKED to the parent, and radio buttons clear the rest of their WS_GROUP run.
 * GroupBox gets a two-coloured frame. The fixture loads the strip once so pixels can be compared
 * with its images.
 */
#include "skin/check_button.h"

#include <gtest/gtest.h>

#include "platform/gdi/text.h"
#include "platform/user/controls/button.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "skin/fonts.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace gdi = platform::gdi;
namespace user = platform::user;
using testing::bitmapPixel;

// Measures a caption in the same Arial 11 font at the given weight on a screen DC. The expected
// sizes then follow the font metrics of the display in use instead of fixed numbers.
SIZE measure(int weight, const std::string& text) {
    gdi::UniqueFont font = MakeFont(kArial, 11, weight);
    HDC dc = user::getDC(nullptr);
    gdi::ScopedSelection selected(dc, font.get());
    const SIZE size = gdi::textExtent(dc, text);
    user::releaseDC(nullptr, dc);
    return size;
}

class CheckButtonTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host_ = Host(300, 200);
        // The strip holds the mark images stacked vertically. The tests treat it as four images,
        // each strip_.cy / 4 high: image 0 checked, image 1 unchecked, image 3 disabled.
        marks_.reset(gdi::loadBitmap(testing::skinLibrary(), "CHECKBTN"));
        ASSERT_TRUE(marks_);
        strip_ = gdi::bitmapSize(marks_.get());
    }
    // Creates a button child of host_. The default identifier 3 is what the BN_CLICKED check
    // expects.
    HWND Box(const char* text, DWORD style, RECT rect = {10, 10, 100, 30}, int id = 3) {
        return Control(host_, WC_BUTTON, text, style, rect, id);
    }
    HWND host_ = nullptr;
    gdi::UniqueBitmap marks_;
    SIZE strip_{};
};

TEST_F(CheckButtonTest, SizesToMarkAndCaption) {
    struct Case {
        const char* text;
        const char* caption;
        int weight;
        int lines;
    };
    // With two lines, the width comes from the wider line "Zeilen" and the height from two lines.
    // "#b" switches the weight to semibold.
    const Case cases[] = {
        {"Merken", "Merken", FW_NORMAL, 1},
        {"Merken#b", "Merken", FW_SEMIBOLD, 1},
        {"Zwei\nZeilen", "Zeilen", FW_NORMAL, 2},
    };
    for (const Case& c : cases) {
        CheckButton box;
        // The last argument is false for check boxes and true for the radio buttons further down.
        ASSERT_TRUE(box.TakeOver(Box(c.text, BS_AUTOCHECKBOX), testing::skinLibrary(), false));
        const SIZE line = measure(c.weight, c.caption);
        // The width is the caption, the strip's width and 10 more. The height is the line height
        // per line plus 4. For a 40 x 14 caption and a 13-wide strip, this gives 63 x 18.
        EXPECT_EQ(ClientSize(box.Window()), (SIZE{line.cx + strip_.cx + 10, line.cy * c.lines + 4}))
            << c.text;
        EXPECT_EQ(box.Text().bold, c.weight == FW_SEMIBOLD) << c.text;
    }
}

TEST_F(CheckButtonTest, AClickTogglesTheMarkAndTellsTheParent) {
    CheckButton box;
    HWND hwnd = Box("Merken", BS_AUTOCHECKBOX);
    ASSERT_TRUE(box.TakeOver(hwnd, testing::skinLibrary(), false));
    const int markHeight = strip_.cy / 4;
    // Checked (image 0) and unchecked (image 1) differ somewhere.
    POINT differs{-1, -1};
    // Finds the first pixel where the checked and unchecked images differ, so the test can tell
    // which image is on screen. The outer loop stops after the row where a difference is found.
    for (int y = 0; y < markHeight && differs.x < 0; ++y)
        for (int x = 0; x < strip_.cx; ++x)
            if (bitmapPixel(marks_.get(), x, y) != bitmapPixel(marks_.get(), x, y + markHeight)) {
                differs = {x, y};
                break;
            }
    ASSERT_GE(differs.x, 0);
    // The box starts unchecked, so image 1 shows at the window's client origin.
    EXPECT_EQ(Pixel(hwnd, differs.x, differs.y),
              bitmapPixel(marks_.get(), differs.x, differs.y + markHeight));
    headless::click(hwnd, {2, 2});
    user::runUntilIdle();
    EXPECT_EQ(user::sendMessage(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Pixel(hwnd, differs.x, differs.y), bitmapPixel(marks_.get(), differs.x, differs.y));
    ASSERT_EQ(testing::hostLog().commands.size(), 1u);
    // The parent host logs a WM_COMMAND with identifier 3 and notification BN_CLICKED.
    EXPECT_EQ(testing::hostLog().commands[0].wParam, MAKEWPARAM(3, BN_CLICKED));
    // The space key toggles back and tells the parent as well.
    headless::keyPress(VK_SPACE);
    user::runUntilIdle();
    EXPECT_EQ(box.Checked(), 0);
    EXPECT_EQ(testing::hostLog().commands.size(), 2u);
    user::enableWindow(hwnd, false);
    // A disabled box uses image 3, whatever its check state.
    EXPECT_EQ(box.ImageIndex(), 3);
}

TEST_F(CheckButtonTest, ARadioButtonChecksItselfInItsGroupOnly) {
    // "davor" has no WS_GROUP and comes before the first group start. "eins" starts the group of
    // "eins", "zwei" and "drei", and "nächste" starts the next group.
    HWND before = Box("davor", BS_AUTORADIOBUTTON, {10, 0, 90, 10}, 1);
    HWND first = Box("eins", BS_AUTORADIOBUTTON | WS_GROUP, {10, 20, 90, 30}, 2);
    HWND second = Box("zwei", BS_AUTORADIOBUTTON, {10, 40, 90, 50}, 3);
    HWND third = Box("drei", BS_AUTORADIOBUTTON, {10, 60, 90, 70}, 4);
    HWND next = Box("nächste", BS_AUTORADIOBUTTON | WS_GROUP, {10, 80, 90, 90}, 5);
    CheckButton radios[5];
    HWND windows[5] = {before, first, second, third, next};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(radios[i].TakeOver(windows[i], testing::skinLibrary(), true));
    user::sendMessage(before, BM_SETCHECK, BST_CHECKED, 0);
    user::sendMessage(first, BM_SETCHECK, BST_CHECKED, 0);
    user::sendMessage(next, BM_SETCHECK, BST_CHECKED, 0);
    // Clicking "drei" unchecks "eins" in its own group but leaves "davor" and "nächste" checked.
    headless::click(third, {2, 2});
    user::runUntilIdle();
    EXPECT_EQ(radios[0].Checked(), 1);  // before the group
    EXPECT_EQ(radios[1].Checked(), 0);
    EXPECT_EQ(radios[2].Checked(), 0);
    EXPECT_EQ(radios[3].Checked(), 1);
    EXPECT_EQ(radios[4].Checked(), 1);  // the next group
    // The radio button asks for character messages as well, which lets the space key reach it.
    EXPECT_EQ(user::sendMessage(third, WM_GETDLGCODE, 0, 0), DLGC_RADIOBUTTON | DLGC_WANTCHARS);
    // With no group start before it, a radio button changes nothing.
    headless::click(before, {2, 2});
    user::runUntilIdle();
    EXPECT_EQ(radios[3].Checked(), 1);
}

TEST_F(CheckButtonTest, GroupBoxFrameAndCaption) {
    HWND hwnd = Box("Gruppe", BS_GROUPBOX, {10, 10, 110, 70});
    GroupBox box;
    ASSERT_TRUE(box.TakeOver(hwnd));
    // The left and top edges are black, and the right and bottom edges kDisabledGrey. The top edge
    // lies at row 12, below the white at row 11, and at x 80 it is past the caption.
    EXPECT_EQ(Pixel(hwnd, 0, 30), kBlack);              // left edge
    EXPECT_EQ(Pixel(hwnd, 80, 12), kBlack);             // top edge, past the caption
    EXPECT_EQ(Pixel(hwnd, 99, 30), kDisabledGrey);      // right edge
    EXPECT_EQ(Pixel(hwnd, 50, 59), kDisabledGrey);      // bottom edge
    EXPECT_EQ(Pixel(hwnd, 0, 11), RGB(255, 255, 255));  // above the frame
}

}  // namespace
}  // namespace skin
