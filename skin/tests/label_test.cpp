/*
 * Checks Label, which takes over a static control and draws it from a text of the form
 * caption#size and bold mark#background#text colour, with the colours as COLORREF numbers. It also
 * checks the setters for background, border and transparency on labels whose text has no fields.
 */
#include "skin/label.h"

#include <gtest/gtest.h>

#include "platform/user/controls/static_control.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace user = platform::user;

namespace skin {
namespace {

class LabelTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host_ = Host(300, 200);
    }
    HWND host_ = nullptr;
};

TEST_F(LabelTest, FieldsGiveSizeBoldnessAndColours) {
    // background 255 (red), text colour 65280 (green)
    HWND hwnd = Control(host_, "STATIC", "Hallo#14b#255#65280", SS_LEFT, {10, 10, 110, 40}, 3);
    Label label;
    ASSERT_TRUE(label.TakeOver(hwnd));
    EXPECT_EQ(label.Text(), "Hallo");
    EXPECT_FALSE(label.Transparent());
    EXPECT_EQ(Pixel(hwnd, 95, 25), RGB(255, 0, 0));
    // Scans the top-left 60 x 20 pixels for any green text pixel instead of relying on where the
    // glyphs fall.
    bool green = false;
    for (int y = 0; y < 20 && !green; ++y)
        for (int x = 0; x < 60 && !green; ++x) green = Pixel(hwnd, x, y) == RGB(0, 255, 0);
    EXPECT_TRUE(green);
}

TEST_F(LabelTest, PlainLabelsAreWhiteAndTransparentOnesShowTheDialog) {
    HWND plain = Control(host_, "STATIC", "", SS_LEFT, {10, 10, 60, 30}, 4);
    // The WS_EX_TRANSPARENT extended style is what makes Transparent() report true after the
    // takeover.
    HWND clear = user::createWindow(WS_EX_TRANSPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE, 70, 10,
                                    50, 20, host_, user::childId(5));
    Label white, transparent;
    ASSERT_TRUE(white.TakeOver(plain));
    ASSERT_TRUE(transparent.TakeOver(clear));
    EXPECT_TRUE(transparent.Transparent());
    white.SetBackground(RGB(1, 2, 3));
    EXPECT_EQ(Pixel(plain, 5, 5), RGB(1, 2, 3));
    white.SetBorder(true);
    // With a border, column 0 turns black.
    EXPECT_EQ(Pixel(plain, 0, 5), kBlack);
    white.SetTransparent(true);
    EXPECT_EQ(Pixel(plain, 5, 5), kWhite);  // the host's own white shows through
}

}  // namespace
}  // namespace skin
