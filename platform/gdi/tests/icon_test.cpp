// Icons made from a mask and a picture.
#include <gtest/gtest.h>

#include "platform/gdi/tests/canvas.h"

namespace platform::gdi::testing {
namespace {

// The mask is white on its diagonal and black elsewhere, so of the picture only the top-right
// green and the bottom-left blue should ever reach a surface.
class IconFromMask : public ::testing::Test {
protected:
    void SetUp() override {
        // The mask's white pixels are transparent, whatever the picture holds there.
        UniqueBitmap mask = makeBitmap({{kWhite, kBlack}, {kBlack, kWhite}});
        UniqueBitmap picture = makeBitmap({{kRed, kGreen}, {kBlue, kRed}});
        icon_.reset(createIconIndirect({true, 0, 0, mask.get(), picture.get()}));
        // Failing here ends the test before any test body can use a null icon_.
        ASSERT_NE(icon_, nullptr);
    }

    UniqueIcon icon_;
};

TEST_F(IconFromMask, ShowsThePictureWhereTheMaskIsBlackOnly) {
    EXPECT_EQ(iconSize(icon_.get()), (SIZE{2, 2}));
    // With origin (1, 1), logical (2, 2) is surface (3, 3); the grey fill from logical (-1, -1) to
    // (5, 5) covers the whole 6x6 surface, so a pixel the icon leaves alone reads grey, not white.
    Canvas canvas(6, 6, {1, 1});
    UniqueBrush grey(createSolidBrush(kGrey));
    fillRect(canvas.dc(), {-1, -1, 5, 5}, grey.get());
    ASSERT_TRUE(drawIcon(canvas.dc(), 2, 2, icon_.get()));
    EXPECT_EQ(canvas.at(3, 3), kGrey);
    EXPECT_EQ(canvas.at(4, 3), kGreen);
    EXPECT_EQ(canvas.at(3, 4), kBlue);
    EXPECT_EQ(canvas.at(4, 4), kGrey);
    // inkColours lists colours in scan order, so green (surface row 3) comes before blue (row 4);
    // the red picture pixels never show because the mask hides them.
    EXPECT_EQ(canvas.inkColours(kGrey), (std::vector<COLORREF>{kGreen, kBlue}));
}

TEST_F(IconFromMask, StretchesToTheRequestedSize) {
    Canvas canvas(8, 8);
    // Stretching 2x2 to 4x4 doubles each source pixel: green (1, 0) covers (2..3, 0..1), blue (0,
    // 1) covers (0..1, 2..3), and the masked diagonal blocks stay white.
    ASSERT_TRUE(drawIconEx(canvas.dc(), 0, 0, icon_.get(), 4, 4));
    EXPECT_EQ(canvas.at(2, 0), kGreen);
    EXPECT_EQ(canvas.at(3, 1), kGreen);
    EXPECT_EQ(canvas.at(1, 3), kBlue);
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    EXPECT_EQ(canvas.inkBox(), (RECT{0, 0, 4, 4}));
}

TEST(Icon, MismatchedOrDeadBitmapsMakeNoIcon) {
    UniqueBitmap mask = makeBitmap({{kWhite, kBlack}});
    UniqueBitmap picture = makeBitmap({{kRed}});
    // A 2x1 mask with a 1x1 picture makes no icon, and neither does a missing picture.
    EXPECT_EQ(createIconIndirect({true, 0, 0, mask.get(), picture.get()}), nullptr);
    EXPECT_EQ(createIconIndirect({true, 0, 0, mask.get(), nullptr}), nullptr);
    // The mask is its own picture, so the sizes match and an icon is made; once destroyed, a
    // second destroy and any draw with the dead handle fail.
    HICON icon = createIconIndirect({true, 0, 0, mask.get(), mask.get()});
    EXPECT_TRUE(destroyIcon(icon));
    EXPECT_FALSE(destroyIcon(icon));
    Canvas canvas(2, 2);
    EXPECT_FALSE(drawIcon(canvas.dc(), 0, 0, icon));
}

}  // namespace
}  // namespace platform::gdi::testing
