// Rectangles, lines, pattern brushes and focus rectangles, pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/gdi/tests/canvas.h"

namespace platform::gdi::testing {
namespace {

// One surface pixel and the colour it must hold.
struct Expect {
    int x, y;
    COLORREF colour;
};

// Every pixel is checked even after a mismatch, and each failure names its coordinates.
void expectPixels(const Canvas& canvas, std::initializer_list<Expect> expected) {
    for (const Expect& e : expected) {
        EXPECT_EQ(canvas.at(e.x, e.y), e.colour) << "at " << e.x << "," << e.y;
    }
}

TEST(FillRect, CoversTheHalfOpenRectangleAfterOriginAndWithinClip) {
    // Logical (0, 0) is surface (10, 20); the clip cuts off surface rows from 24 on.
    const RECT clip{0, 0, 40, 24};
    // Logical {2, 1, 6, 8} maps to surface {12, 21, 16, 28}; the clip stops it at row 24, hence
    // the ink box {12, 21, 16, 24}.
    Canvas canvas(40, 30, {10, 20}, &clip);
    UniqueBrush red(createSolidBrush(kRed));
    ASSERT_TRUE(fillRect(canvas.dc(), {2, 1, 6, 8}, red.get()));
    expectPixels(canvas, {{12, 21, kRed},
                          {15, 23, kRed},
                          {16, 21, kWhite},  // right edge excluded
                          {11, 21, kWhite},
                          {12, 20, kWhite},
                          {12, 24, kWhite}});  // clipped
    EXPECT_EQ(canvas.inkBox(), (RECT{12, 21, 16, 24}));
    // getPixel takes logical coordinates: (2, 1) is surface (12, 21), while (2, 5) is surface row
    // 25, outside the clip, so the read fails.
    EXPECT_EQ(getPixel(canvas.dc(), 2, 1), kRed);
    EXPECT_EQ(getPixel(canvas.dc(), 2, 5), CLR_INVALID);
}

TEST(FillRect, EmptyOrInvertedRectanglesDrawNothing) {
    Canvas canvas(10, 10);
    UniqueBrush red(createSolidBrush(kRed));
    // A zero-width rectangle (left equals right) and an inverted one both report success yet paint
    // nothing.
    EXPECT_TRUE(fillRect(canvas.dc(), {3, 3, 3, 8}, red.get()));
    EXPECT_TRUE(fillRect(canvas.dc(), {6, 6, 2, 2}, red.get()));
    EXPECT_EQ(canvas.inkBox(), RECT{});
}

TEST(Rectangle, OutlinesTheOutermostPixelsAndFillsTheInside) {
    Canvas canvas(10, 10);
    UniqueBrush green(createSolidBrush(kGreen));
    selectObject(canvas.dc(), green.get());
    // The default black pen outlines and the selected green brush fills; with right 6 and bottom 5
    // excluded, the outline runs along columns 1 and 5 and rows 1 and 4.
    ASSERT_TRUE(rectangle(canvas.dc(), 1, 1, 6, 5));
    expectPixels(canvas, {{1, 1, kBlack},
                          {5, 1, kBlack},
                          {1, 4, kBlack},
                          {5, 4, kBlack},
                          {3, 1, kBlack},
                          {5, 3, kBlack},
                          {2, 2, kGreen},
                          {4, 3, kGreen},
                          {6, 1, kWhite},
                          {1, 5, kWhite}});
    EXPECT_EQ(canvas.inkBox(), (RECT{1, 1, 6, 5}));
}

TEST(Rectangle, NullPenFillsOnePixelLessOnTheRightAndBottom) {
    Canvas canvas(10, 10);
    UniqueBrush green(createSolidBrush(kGreen));
    selectObject(canvas.dc(), green.get());
    selectObject(canvas.dc(), getStockObject(NULL_PEN));
    // Without a pen the fill spans columns 1..4 and rows 1..3, so even the corner (1, 1) is green.
    ASSERT_TRUE(rectangle(canvas.dc(), 1, 1, 6, 5));
    EXPECT_EQ(canvas.inkBox(), (RECT{1, 1, 5, 4}));
    EXPECT_EQ(canvas.at(1, 1), kGreen);
}

TEST(Rectangle, WidePenStaysInsideAndNullBrushLeavesTheInside) {
    Canvas canvas(12, 12);
    UniquePen pen(createPen(PS_SOLID, 2, kBlue));
    selectObject(canvas.dc(), pen.get());
    selectObject(canvas.dc(), getStockObject(NULL_BRUSH));
    // The 2-pixel pen covers columns and rows 1..2 and 7..8 inside the rectangle; the null brush
    // leaves 3..6 white.
    ASSERT_TRUE(rectangle(canvas.dc(), 1, 1, 9, 9));
    EXPECT_EQ(canvas.inkBox(), (RECT{1, 1, 9, 9}));
    expectPixels(canvas,
                 {{2, 2, kBlue}, {7, 7, kBlue}, {3, 3, kWhite}, {6, 6, kWhite}, {8, 4, kBlue}});
}

TEST(FrameRect, PaintsAOnePixelBorderWithTheBrush) {
    Canvas canvas(10, 10);
    UniqueBrush red(createSolidBrush(kRed));
    // The border runs along columns 2 and 6 and rows 2 and 5, leaving the inside white.
    ASSERT_TRUE(frameRect(canvas.dc(), {2, 2, 7, 6}, red.get()));
    EXPECT_EQ(canvas.inkBox(), (RECT{2, 2, 7, 6}));
    expectPixels(canvas,
                 {{2, 2, kRed}, {6, 5, kRed}, {4, 2, kRed}, {3, 3, kWhite}, {5, 4, kWhite}});
}

// drawn lists the red pixels in scan order, rows first, then columns.
struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<POINT> drawn;
};

class Line : public ::testing::TestWithParam<LineCase> {};

TEST_P(Line, DrawsEveryPixelButTheLastPoint) {
    const LineCase& line = GetParam();
    Canvas canvas(12, 12);
    UniquePen pen(createPen(PS_SOLID, 1, kRed));
    selectObject(canvas.dc(), pen.get());
    moveTo(canvas.dc(), line.from.x, line.from.y);
    ASSERT_TRUE(lineTo(canvas.dc(), line.to.x, line.to.y));
    std::vector<POINT> drawn;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Scanning rows first puts pixels in the same order as the cases list them, whichever
            // way the line was drawn.
            if (canvas.at(x, y) == kRed) drawn.push_back({x, y});
        }
    }
    EXPECT_EQ(drawn, line.drawn);
    POINT position;
    // moveTo hands back the previous position, which lineTo has left at the line's end.
    moveTo(canvas.dc(), 0, 0, &position);
    EXPECT_EQ(position, line.to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    ::testing::Values(LineCase{"Right", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
                      LineCase{"Left", {5, 2}, {1, 2}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
                      LineCase{"Down", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
                      LineCase{"Diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
                      LineCase{"Shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
                      LineCase{"Steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
                      LineCase{"Point", {2, 2}, {2, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polyline, JoinsSegmentsAndLeavesOnlyTheFinalPointOut) {
    Canvas canvas(8, 8);
    // A pen of width 0 still draws one pixel wide.
    UniquePen pen(createPen(PS_SOLID, 0, kBlue));
    selectObject(canvas.dc(), pen.get());
    // polyline starts at its first point, not the current position: (2, 2) lies on the diagonal
    // from (7, 7) to (1, 1) and stays white.
    moveTo(canvas.dc(), 7, 7);
    const POINT points[] = {{1, 1}, {4, 1}, {4, 4}, {2, 4}};
    ASSERT_TRUE(polyline(canvas.dc(), points));
    expectPixels(canvas, {{1, 1, kBlue},
                          {3, 1, kBlue},
                          {4, 1, kBlue},
                          {4, 3, kBlue},
                          {4, 4, kBlue},
                          {3, 4, kBlue},
                          {2, 4, kWhite},
                          {2, 2, kWhite}});
    POINT position;
    moveTo(canvas.dc(), 0, 0, &position);
    EXPECT_EQ(position, (POINT{7, 7}));  // polyline leaves the current position
}

TEST(Pen, DotsRunThreeOnThreeOffAcrossCorners) {
    Canvas canvas(16, 6);
    UniquePen pen(createPen(PS_DOT, 1, kBlack));
    selectObject(canvas.dc(), pen.get());
    const POINT points[] = {{0, 0}, {4, 0}, {4, 5}};
    // The dot count carries over the corner rather than restarting, so (4, 0), step 4, stays off.
    polyline(canvas.dc(), points);
    // Steps 0-2 on, 3-5 off, 6-8 on: (0..2,0), then (4,2)..(4,4) are steps 6..8.
    expectPixels(canvas, {{0, 0, kBlack},
                          {2, 0, kBlack},
                          {3, 0, kWhite},
                          {4, 0, kWhite},
                          {4, 1, kWhite},
                          {4, 2, kBlack},
                          {4, 4, kBlack}});
}

TEST(Line, FarEndsDrawOnlyTheVisiblePartQuickly) {
    Canvas canvas(20, 4);
    UniquePen pen(createPen(PS_SOLID, 1, kRed));
    selectObject(canvas.dc(), pen.get());
    moveTo(canvas.dc(), -2000000000, 1);
    const auto start = std::chrono::steady_clock::now();
    lineTo(canvas.dc(), 2000000000, 1);
    // Walking four billion pixels would take seconds; the walk is cut to the clip.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The clipped line still covers all 20 columns of row 1.
    EXPECT_EQ(canvas.inkBox(), (RECT{0, 1, 20, 2}));
}

TEST(PatternBrush, RepeatsFromTheBrushOrigin) {
    UniqueBitmap tile = makeBitmap({{kRed, kGreen, kBlue}, {kBlack, kGrey, kWhite}});
    UniqueBrush brush(createPatternBrush(tile.get()));
    tile.reset();  // the brush keeps its own copy
    ASSERT_NE(brush, nullptr);

    // The brush origin starts at logical (0, 0), so the tile's red corner sits at surface (5, 7);
    // surface (13, 12) is logical (8, 5), column 8 % 3 = 2 and row 5 % 2 = 1, which is white.
    Canvas canvas(30, 30, {5, 7});  // logical (0, 0) at surface (5, 7)
    fillRect(canvas.dc(), {0, 0, 9, 6}, brush.get());
    expectPixels(canvas, {{5, 7, kRed},
                          {6, 7, kGreen},
                          {8, 7, kRed},   // repeats after 3 columns
                          {9, 8, kGrey},  // (4, 1): column 1, row 1
                          {7, 9, kBlue},  // (2, 2): row 0 again
                          {13, 12, kWhite}});

    // Moving the origin one column to the right moves the tile with it: logical (0, 0) is now
    // column (0 - 1) mod 3 = 2, blue, and logical (2, 1) is column 1, row 1, grey.
    setBrushOrigin(canvas.dc(), 1, 0);
    fillRect(canvas.dc(), {0, 0, 9, 6}, brush.get());
    expectPixels(canvas, {{6, 7, kRed}, {5, 7, kBlue}, {7, 8, kGrey}});
}

TEST(FocusRect, InvertsEveryOtherBorderPixelAndDrawingTwiceRestores) {
    // The dots follow x + y in the window's own coordinates: logical (0, 0) is surface (1, 0).
    Canvas canvas(12, 10, {1, 0});
    ASSERT_TRUE(drawFocusRect(canvas.dc(), {1, 2, 8, 7}));  // surface (2, 2, 9, 7)
    // A border pixel is inverted when its logical x + y is even: surface (3, 2) is logical (2, 2),
    // sum 4, and turns black; surface (2, 2) is logical (1, 2), sum 3, and stays white.
    expectPixels(canvas, {{2, 2, kWhite},
                          {3, 2, kBlack},
                          {4, 2, kWhite},
                          {7, 2, kBlack},
                          {2, 3, kBlack},
                          {2, 4, kWhite},
                          {8, 3, kBlack},
                          {8, 4, kWhite},
                          {7, 6, kBlack},
                          {8, 6, kWhite},
                          {5, 4, kWhite},
                          {3, 3, kWhite}});
    EXPECT_EQ(canvas.inkBox(), (RECT{2, 2, 9, 7}));
    // Inverting the same pixels again brings them back to white, so no ink remains.
    drawFocusRect(canvas.dc(), {1, 2, 8, 7});
    EXPECT_EQ(canvas.inkBox(), RECT{});
}

TEST(Shapes, DeadHandlesFail) {
    Canvas canvas(4, 4);
    HBRUSH brush = createSolidBrush(kRed);
    deleteObject(brush);
    // A deleted brush and a null DC both fail, and none of these calls leaves ink.
    EXPECT_FALSE(fillRect(canvas.dc(), {0, 0, 4, 4}, brush));
    EXPECT_FALSE(rectangle(nullptr, 0, 0, 4, 4));
    // An unknown style (99) and a width above kMaxPenWidth make no pen.
    EXPECT_EQ(createPen(99, 1, kRed), nullptr);
    EXPECT_EQ(createPen(PS_SOLID, kMaxPenWidth + 1, kRed), nullptr);
    EXPECT_EQ(canvas.inkBox(), RECT{});
}

}  // namespace
}  // namespace platform::gdi::testing
