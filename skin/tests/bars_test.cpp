// The bars of the main window on their own, in a host standing in for the view frame, with
// commands posted to a second window standing in for the main window.
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/button.h"
#include "platform/user/message_text.h"
#include "platform/user/messaging.h"
#include "skin/app_header.h"
#include "skin/button_bar.h"
#include "skin/connect_bar.h"
#include "skin/key_visual.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace gdi = platform::gdi;
namespace user = platform::user;
using testing::bitmapPixel;
using testing::hostLog;

// The bars are children of frame_, and their commands go to commands_. Window positions are read
// in screen coordinates, and the tests subtract 100 on each axis, where they take frame_'s client
// origin to be.
class BarsTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // 636 is the width every test lays its bars across, through RECT area{0, 0, 636, 0}.
        frame_ = Host(636, 500);
        commands_ = Host(10, 10);
    }
    // Loads a named bitmap from the skin library and wraps it so it is freed at the end of the
    // statement or scope. The tests derive the expected heights and pixels from these pictures
    // instead of fixing numbers.
    gdi::UniqueBitmap Picture(const char* name) {
        return gdi::UniqueBitmap(gdi::loadBitmap(testing::skinLibrary(), name));
    }
    // The commands posted to the stand-in main window, each with its text taken.
    struct Posted {
        WPARAM wParam;
        std::string text;
        // Set only when a text was attached to the message, so a command without text can be told
        // apart from one with empty text.
        bool hasText;
    };
    // Runs the message loop until it is idle so that posted commands are delivered and logged. It
    // then keeps only those addressed to commands_, in log order, and takes the attached text for
    // each.
    std::vector<Posted> PostedCommands() {
        user::runUntilIdle();
        std::vector<Posted> found;
        for (const MSG& msg : hostLog().commands) {
            if (msg.hwnd != commands_) continue;
            // lParam carries a handle to the message's text. A null result means no text was
            // attached, as with the hang-up command below.
            auto text = user::takeMessageText(static_cast<uintptr_t>(msg.lParam));
            found.push_back({msg.wParam, text ? *text : std::string(), text != nullptr});
        }
        return found;
    }
    HWND frame_ = nullptr;
    HWND commands_ = nullptr;
};

// Each Layout takes the running y and returns the y below its bar. The heights follow the pictures
// plus fixed extras: the header is exactly its picture, the button bar is 24 taller, the key
// visual 25 and the connect bar 1.
TEST_F(BarsTest, TheStackGrowsBarByBar) {
    AppHeader header;
    ButtonBar buttons;
    KeyVisual visual;
    ConnectBar connect;
    platform::ModuleCounter module;
    ASSERT_TRUE(header.Create(frame_, testing::skinLibrary()));
    ASSERT_TRUE(buttons.Create(frame_, commands_, testing::skinLibrary()));
    ASSERT_TRUE(visual.Create(frame_, commands_, testing::skinLibrary(), module));
    ASSERT_TRUE(connect.Create(frame_, commands_, testing::skinLibrary()));
    const SIZE headerPicture = gdi::bitmapSize(Picture("HEADER").get());
    const SIZE visualPicture = gdi::bitmapSize(Picture("KEYVISUAL").get());
    // The area starts with a bottom of 0. Layout pushes the bottom down to the final y, while left
    // and right stay at 0 and 636.
    RECT area{0, 0, 636, 0};
    int y = header.Layout(area, 0);
    EXPECT_EQ(y, headerPicture.cy);
    // The header keeps its picture's width instead of stretching to 636.
    EXPECT_EQ(header.Place(), (RECT{0, 0, headerPicture.cx, headerPicture.cy}));
    y = buttons.Layout(area, y);
    EXPECT_EQ(buttons.Height(), gdi::bitmapSize(Picture("BG_BUTTONBAR").get()).cy + 24);
    y = visual.Layout(area, y);
    EXPECT_EQ(visual.Height(), visualPicture.cy + 25);
    y = connect.Layout(area, y);
    EXPECT_EQ(connect.Height(), gdi::bitmapSize(Picture("BG_CONNECTBAR").get()).cy + 1);
    EXPECT_EQ(area, (RECT{0, 0, 636, y}));
    EXPECT_EQ(y, header.Height() + buttons.Height() + visual.Height() + connect.Height());
    RECT placed{};
    user::getWindowRect(connect.Window(), &placed);
    // The connect bar's window starts where its layout began, at y minus its own height, shifted
    // by the frame's 100.
    EXPECT_EQ(placed.top, 100 + y - connect.Height());
    EXPECT_EQ(placed.right - placed.left, 636);
}

TEST_F(BarsTest, AnEmptyButtonBarPaintsPictureBorderAndBlankStrip) {
    ButtonBar bar;
    ASSERT_TRUE(bar.Create(frame_, commands_, testing::skinLibrary()));
    RECT area{0, 0, 636, 0};
    bar.Layout(area, 0);
    auto picture = Picture("BG_BUTTONBAR");
    // b is the picture's height and h the whole bar's height, which is 24 more than b after
    // layout.
    const int b = gdi::bitmapSize(picture.get()).cy;
    const int h = bar.Height();
    HWND hwnd = bar.Window();
    EXPECT_EQ(Pixel(hwnd, 0, 30), kBlack);       // left border
    EXPECT_EQ(Pixel(hwnd, 635, 30), kBlack);     // right border
    EXPECT_EQ(Pixel(hwnd, 300, 0), kBlack);      // top border
    // The last row of the picture itself is covered by a black line.
    EXPECT_EQ(Pixel(hwnd, 300, b - 1), kBlack);  // the line under the picture
    EXPECT_EQ(Pixel(hwnd, 300, h - 1), kBlack);  // bottom border
    // Away from the borders, the picture shows through unchanged.
    EXPECT_EQ(Pixel(hwnd, 300, 20), bitmapPixel(picture.get(), 300, 20));
    auto blank = Picture("TILE_BLANK");
    // Below the picture the strip is tiled with TILE_BLANK in a 12-pixel repeat. For example, x
    // 100 maps to tile column 100 % 12 = 4.
    EXPECT_EQ(Pixel(hwnd, 100, b + 5), bitmapPixel(blank.get(), 100 % 12, (b + 5) % 12));
}

TEST_F(BarsTest, ButtonBarButtonsStandAtTheirPlaceAndPostTheirCaption) {
    ButtonBar bar;
    ASSERT_TRUE(bar.Create(frame_, commands_, testing::skinLibrary()));
    // The text is caption, image base, left and top, separated by '#'. The button's screen left
    // must be the bar's 100 plus the 20 from this text.
    ASSERT_TRUE(bar.AddButton("Verbinden#CONNECT#20#0", "Eins|Zwei"));
    // The image field is empty, and the left position is 200.
    ASSERT_TRUE(bar.AddButton("Mail##200", ""));  // no pictures: a plain button
    RECT area{0, 0, 636, 0};
    bar.Layout(area, 0);
    RECT first{}, second{};
    user::getWindowRect(bar.Button(0), &first);
    user::getWindowRect(bar.Button(1), &second);
    EXPECT_EQ(first.left, 100 + 20);
    // The top comes from ButtonBar::kButtonTop, not from the text's last field.
    EXPECT_EQ(first.top, 100 + ButtonBar::kButtonTop);
    EXPECT_EQ(second.left, 100 + 200);
    // Control identifiers follow the order in which buttons are added, starting at 0.
    EXPECT_EQ(user::getDlgCtrlID(bar.Button(1)), 1);
    // A click on button 1 posts wParam 2 with the caption "Mail" alone, without the other fields.
    headless::click(bar.Button(1), {3, 3});
    user::runUntilIdle();
    // Identifiers beyond the buttons do nothing.
    user::sendMessage(bar.Window(), WM_COMMAND, MAKEWPARAM(2, 0), 0);
    const auto posted = PostedCommands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 2u);
    EXPECT_EQ(posted[0].text, "Mail");
}

TEST_F(BarsTest, ConnectButtonsFollowTheOnlineState) {
    ConnectBar bar;
    ASSERT_TRUE(bar.Create(frame_, commands_, testing::skinLibrary()));
    RECT area{0, 0, 636, 0};
    bar.Layout(area, 0);
    HWND connect = bar.Button(ConnectBar::kConnect);
    HWND disconnect = bar.Button(ConnectBar::kDisconnect);
    ASSERT_TRUE(connect && disconnect);
    RECT place{};
    user::getWindowRect(connect, &place);
    // The connect button stands 492 pixels and the disconnect button 340 pixels right of the bar's
    // left edge.
    EXPECT_EQ(place.left - 100, 492);
    user::getWindowRect(disconnect, &place);
    EXPECT_EQ(place.left - 100, 340);
    EXPECT_TRUE(user::isWindowEnabled(connect));  // both until the first state
    EXPECT_TRUE(user::isWindowEnabled(disconnect));
    // The online states alternate, so each change is checked in both directions. An online bar
    // enables only the disconnect button.
    const struct { bool online; } steps[] = {{true}, {false}, {true}};
    for (auto step : steps) {
        bar.SetOnline(step.online);
        EXPECT_EQ(user::isWindowEnabled(connect), !step.online);
        EXPECT_EQ(user::isWindowEnabled(disconnect), step.online);
    }
    // The last step left the bar online, so only the disconnect button takes the click. It posts
    // kHangUpCommand without text.
    headless::click(disconnect, {5, 5});
    user::runUntilIdle();
    // Going offline re-enables the connect button, which posts wParam 0 with the text "Internet".
    bar.SetOnline(false);
    headless::click(connect, {5, 5});
    user::runUntilIdle();
    const auto posted = PostedCommands();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].wParam, ConnectBar::kHangUpCommand);
    EXPECT_FALSE(posted[0].hasText);
    EXPECT_EQ(posted[1].wParam, 0u);
    EXPECT_EQ(posted[1].text, "Internet");
}

TEST_F(BarsTest, ThePartnerButtonSetTwiceIsOneButton) {
    ConnectBar bar;
    ASSERT_TRUE(bar.Create(frame_, commands_, testing::skinLibrary()));
    RECT area{0, 0, 636, 0};
    bar.Layout(area, 0);
    // Setting the partner button a second time replaces the first window instead of adding
    // another.
    bar.SetPartnerButton("Erster#NOPE#10#4", "");
    HWND first = bar.Button(ConnectBar::kPartner);
    ASSERT_TRUE(first);
    bar.SetPartnerButton("Zweiter#NOPE#30#4", "A|B");
    HWND second = bar.Button(ConnectBar::kPartner);
    EXPECT_FALSE(user::isWindow(first));
    // Walks every child of the bar and counts those with the partner identifier. The boolean
    // comparison adds 0 or 1.
    int partners = 0;
    for (HWND child = user::getWindow(bar.Window(), GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT))
        partners += user::getDlgCtrlID(child) == ConnectBar::kPartner;
    EXPECT_EQ(partners, 1);
    // The window keeps the full field string, while the posted command carries only the caption.
    EXPECT_EQ(user::windowText(second), "Zweiter#NOPE#30#4");
    // There is no wait here because PostedCommands runs the loop until idle itself.
    headless::click(second, {3, 3});
    const auto posted = PostedCommands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].text, "Zweiter");
}

TEST_F(BarsTest, TheHeaderIsAsWideAsItsPictureWithLinesOnThreeSides) {
    AppHeader header;
    ASSERT_TRUE(header.Create(frame_, testing::skinLibrary()));
    RECT area{0, 0, 636, 0};
    header.Layout(area, 0);
    auto picture = Picture("HEADER");
    const SIZE size = gdi::bitmapSize(picture.get());
    HWND hwnd = header.Window();
    // The header window's client area is exactly the picture's size.
    EXPECT_EQ(ClientSize(hwnd), size);
    EXPECT_EQ(Pixel(hwnd, 200, 0), kBlack);
    EXPECT_EQ(Pixel(hwnd, 0, 30), kBlack);
    EXPECT_EQ(Pixel(hwnd, size.cx - 1, 30), kBlack);
    // The bottom row shows the picture's own pixel, so black lines are drawn only on the top, left
    // and right.
    EXPECT_EQ(Pixel(hwnd, 200, size.cy - 1), bitmapPixel(picture.get(), 200, size.cy - 1));
}

}  // namespace
}  // namespace skin
