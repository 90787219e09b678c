/*
 * Checks DialogFrame, which a dialog procedure sets up in WM_INITDIALOG and uses again for
 * WM_ERASEBKGND. The frame grows the dialog for a tiled border and a header, and shrinks dialogs
 * made at large base units back to normal size. It moves push buttons with an order number into a
 * row at the bottom. It also splits the caption "window#header" and paints the header, page and
 * button area. A global pointer links the free dialog procedure to the fixture's frame: SetUp sets
 * it and TearDown clears it.
 */
#include "skin/dialog_frame.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/controls/static_control.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace gdi = platform::gdi;
namespace user = platform::user;
namespace resources = platform::resources;

// The frame of the dialog being made, initialised with these options.
struct Dressing {
    DialogFrame frame;
    // The option flags passed to Initialise. initialised records what Initialise returned.
    uint16_t options = DialogFrame::kAll;
    bool initialised = false;
};
// A global is needed because dressedProc is a plain function with no user data. While it is null,
// the procedure declines every message.
Dressing* dressing = nullptr;

// For WM_ERASEBKGND the frame paints the background. DWLP_MSGRESULT is then set to 1, so the
// dialog reports the background as erased and does not paint over it.
INT_PTR dressedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (!dressing) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            dressing->initialised =
                dressing->frame.Initialise(hwnd, &testing::skinLibrary(), dressing->options);
            return TRUE;
        case WM_ERASEBKGND:
            dressing->frame.EraseBackground(reinterpret_cast<HDC>(wParam));
            user::setWindowLong(hwnd, DWLP_MSGRESULT, 1);
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogFrameTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        dressing = &dressing_;
        // The height of the header picture. Dialogs with a header grow by this plus 3 pixels.
        header_ =
            gdi::bitmapSize(
                gdi::UniqueBitmap(gdi::loadBitmap(testing::skinLibrary(), "HEADER_TINY")).get())
                .cy;
        ASSERT_GT(header_, 0);
    }
    // Base units go back to 8 x 16 because one test changes them, and later tests take them to be
    // normal.
    void TearDown() override {
        if (dialog_ && user::isWindow(dialog_)) user::destroyWindow(dialog_);
        dressing_.frame.Destroy();
        dressing = nullptr;
        user::setDialogBaseUnits({8, 16});
        SkinTest::TearDown();
    }
    // A shown dialog whose template client area is `width` x `height` pixels at the normal
    // base units, with these controls (in pixels too).
    HWND Dialog(int width, int height, std::vector<resources::DialogControl> controls = {},
                uint16_t options = DialogFrame::kAll) {
        // At the normal base units of 8 x 16, one dialog unit is 2 pixels each way, so every pixel
        // size is halved. For example, a width of 200 pixels becomes 100 units, which shows as 200
        // pixels again.
        resources::DialogTemplate dialog;
        dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
        // The part before '#' stays as the window title, and the part after it becomes the
        // header's title.
        dialog.caption = "Fenster#Kopfzeile";
        dialog.cx = width / 2;
        dialog.cy = height / 2;
        for (auto& control : controls) {
            control.x /= 2;
            control.y /= 2;
            control.cx /= 2;
            control.cy /= 2;
        }
        dialog.controls = std::move(controls);
        dressing_.options = options;
        dialog_ = user::createDialogIndirect(dialog, nullptr, dressedProc);
        user::runUntilIdle();
        return dialog_;
    }
    // A 60 x 20 pixel push button at x, y. The text's third field is the order number that decides
    // where the frame moves it.
    static resources::DialogControl Push(const char* text, int id, int x = 10, int y = 10) {
        resources::DialogControl control;
        control.className = "BUTTON";
        control.text = text;
        control.id = static_cast<uint16_t>(id);
        control.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
        control.x = x;
        control.y = y;
        control.cx = 60;
        control.cy = 20;
        return control;
    }
    // Converts the child's screen rectangle into the dialog's client coordinates by mapping from
    // the desktop.
    RECT ChildRect(int id) const {
        RECT rect{};
        user::getWindowRect(user::getDlgItem(dialog_, id), &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        user::mapWindowPoints(nullptr, dialog_, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    Dressing dressing_;
    HWND dialog_ = nullptr;
    int header_ = 0;
};

TEST_F(DialogFrameTest, TheDialogGrowsForTilesAndHeader) {
    struct Case {
        int width, height;
        uint16_t options;
        SIZE client;  // the header's height added to cy where it is drawn
        bool withHeader;
    };
    // The expected sizes fit adding 28 and rounding up to a multiple of 12. For example, 200 + 28
    // = 228 is already a multiple, 204 + 28 = 232 becomes 240, and 100 + 28 = 128 becomes 132.
    // With options 0 the size is left alone.
    const Case cases[] = {
        {200, 100, DialogFrame::kAll, {228, 132}, true},
        {204, 100, DialogFrame::kAll, {240, 132}, true},
        {200, 100, DialogFrame::kTiledFrame, {228, 132}, false},
        {200, 100, 0, {200, 100}, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = Dialog(c.width, c.height, {}, c.options);
        ASSERT_TRUE(hwnd);
        EXPECT_TRUE(dressing_.initialised);
        // The header's picture height plus 3 for the accent lines under it, which the erase test
        // finds at rows header_ to header_ + 2.
        const LONG extra = c.withHeader ? header_ + 3 : 0;
        EXPECT_EQ(ClientSize(hwnd), (SIZE{c.client.cx, c.client.cy + extra}))
            << c.width << "x" << c.height << " options " << c.options;
        user::destroyWindow(hwnd);
        // The frame is destroyed between cases so each Initialise starts from scratch.
        dressing_.frame.Destroy();
    }
}

TEST_F(DialogFrameTest, LargeFontsShrinkTheDialogFirst) {
    user::setDialogBaseUnits({10, 20});
    // 200 x 100 pixels at the large base units: 80 x 40 units.
    resources::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog.cx = 80;
    dialog.cy = 40;
    resources::DialogControl label;
    label.className = "STATIC";
    label.text = "Text";
    label.id = 7;
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
    label.x = 4;  // 10 x 20 pixels
    label.y = 8;
    label.cx = 20;
    label.cy = 8;
    dialog.controls.push_back(label);
    dressing_.options = 0;
    dialog_ = user::createDialogIndirect(dialog, nullptr, dressedProc);
    ASSERT_TRUE(dialog_);
    // The frame scales the client by 8 / 10 across and 16 / 20 down, so 200 x 100 becomes 160 x
    // 80.
    EXPECT_EQ(ClientSize(dialog_), (SIZE{160, 80}));
    EXPECT_EQ(ChildRect(7), (RECT{8, 16, 48, 32}));  // 10, 20, 50 x 20 scaled by 16 / 20
}

TEST_F(DialogFrameTest, ButtonsStandLeftAndRightByTheirOrder) {
    HWND hwnd = Dialog(300, 160,
                       {Push("Eins##1", 1), Push("Zwei##2", 2), Push("Minus eins##-1", 3),
                        Push("Minus zwei##-2", 4), Push("Bleibt", 5, 20, 30)});
    ASSERT_TRUE(hwnd);
    const SIZE client = ClientSize(hwnd);
    const RECT one = ChildRect(1), two = ChildRect(2), minusOne = ChildRect(3),
               minusTwo = ChildRect(4), stays = ChildRect(5);
    // Ordered buttons share one row, 62 pixels above the client bottom. Positive orders go left in
    // increasing order from x 42. Negative orders go right, with -2 outermost, ending 45 pixels
    // before the right edge.
    const int row = client.cy - 62;
    for (const RECT& r : {one, two, minusOne, minusTwo}) EXPECT_EQ(r.top, row);
    EXPECT_EQ(one.left, 42);
    EXPECT_GT(two.left, one.right);
    EXPECT_EQ(minusTwo.right, client.cx - 45);
    EXPECT_LT(minusOne.right, minusTwo.left);
    // The button without an order number only moves with the page and the header.
    EXPECT_EQ(stays.left, 20 + 12);
    EXPECT_EQ(stays.top, 30 + 12 + header_);
}

TEST_F(DialogFrameTest, TheDialogWidensWhenTheGroupsMeet) {
    std::vector<resources::DialogControl> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(Push("Links##1", 10 + i));
    for (int i = 0; i < 3; ++i) buttons.push_back(Push("Rechts##-1", 20 + i));
    HWND hwnd = Dialog(120, 100, buttons);
    ASSERT_TRUE(hwnd);
    const SIZE client = ClientSize(hwnd);
    EXPECT_GT(client.cx, 144);
    // Three 60-wide buttons on each side do not fit 120 pixels. The dialog widens past 144, stays
    // a multiple of 12, and keeps at least 21 pixels between the groups.
    EXPECT_EQ(client.cx % 12, 0);
    int leftEnd = 0, rightStart = client.cx;
    for (int i = 0; i < 3; ++i) {
        leftEnd = std::max<int>(leftEnd, ChildRect(10 + i).right);
        rightStart = std::min<int>(rightStart, ChildRect(20 + i).left);
    }
    EXPECT_LE(leftEnd + 21, rightStart);
}

TEST_F(DialogFrameTest, ErasePaintsHeaderPageAndButtonArea) {
    HWND hwnd = Dialog(200, 100);
    ASSERT_TRUE(hwnd);
    const SIZE client = ClientSize(hwnd);
    EXPECT_EQ(Pixel(hwnd, 2, 2), kHeaderGrey);
    EXPECT_EQ(Pixel(hwnd, 2, header_), kAccent);
    EXPECT_EQ(Pixel(hwnd, 2, header_ + 2), kAccent);
    const int pageBottom = client.cy - 12;
    EXPECT_EQ(Pixel(hwnd, 12, header_ + 20), kBlack);  // the page's left border
    EXPECT_EQ(Pixel(hwnd, 40, header_ + 20), kWhite);
    EXPECT_EQ(Pixel(hwnd, 40, pageBottom - 60), kBlack);  // the line above the button area
    EXPECT_EQ(Pixel(hwnd, 40, pageBottom - 30), kButtonArea);
    EXPECT_EQ(Pixel(hwnd, 40, pageBottom - 1), kBlack);  // the page's bottom border
    EXPECT_EQ(dressing_.frame.HeaderTitle(), "Kopfzeile");
    EXPECT_EQ(user::windowText(hwnd), "Fenster");
    EXPECT_EQ(user::windowText(dressing_.frame.HeaderWindow()), "Kopfzeile");
}

}  // namespace
}  // namespace skin
