// Fonts, text extents and drawText's format flags, checked on extents and ink boxes.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/tests/canvas.h"

namespace platform::gdi::testing {
namespace {

// A canvas with a font selected and black text on a transparent background.
class Text : public ::testing::Test {
protected:
    // The height of -11 asks for 11-pixel characters, as the metrics test shows, and all the text
    // tests build on this font.
    explicit Text(int width = 200, int height = 100) : canvas_(width, height) {
        font_.reset(createFont("Arial", -11, FW_NORMAL));
        selectObject(dc(), font_.get());
        setBkMode(dc(), TRANSPARENT);
    }

    HDC dc() const { return canvas_.dc(); }
    SIZE extent(const char* text) const { return textExtent(dc(), text); }
    // drawText with DT_CALCRECT from a rectangle at (0, 0) of the given width.
    RECT measure(std::string_view text, UINT format, int width = 1000) const {
        // Height 0 is enough: DT_CALCRECT rewrites right and bottom to fit the text, and the
        // answer is read back from the same rect.
        RECT rect{0, 0, width, 0};
        drawText(dc(), text, rect, format | DT_CALCRECT);
        return rect;
    }
    // The line height is the unit the layout checks below count in.
    LONG lineHeight() const {
        TEXTMETRIC metrics;
        getTextMetrics(dc(), metrics);
        return metrics.tmHeight;
    }
    // The ink of the text drawn on a fresh canvas into a rectangle at (0, 0), as wide as the
    // canvas unless `width` is given.
    RECT inkOf(std::string_view text, UINT format, int width = 0) {
        // A fresh canvas keeps ink already drawn on canvas_ out of the box; it gets the same font
        // and transparent mode, so its glyphs match.
        Canvas fresh(canvas_.width(), canvas_.height());
        selectObject(fresh.dc(), font_.get());
        setBkMode(fresh.dc(), TRANSPARENT);
        // A width of 0 means the whole canvas width.
        RECT rect{0, 0, width ? width : fresh.width(), fresh.height()};
        drawText(fresh.dc(), text, rect, format);
        return fresh.inkBox();
    }

    Canvas canvas_;
    UniqueFont font_;
};

TEST(Font, ArialAndTimesNewRomanResolveToTheirLiberationFaces) {
    struct Case {
        const char* face;
        const char* liberation;
    };
    // For each face and height, the resolved family must be the named substitute, and the extents
    // must match those of the substitute asked for directly.
    for (const Case& c :
         {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"}}) {
        for (int height : {-11, -12, -21}) {
            UniqueFont asked(createFont(c.face, height, FW_NORMAL));
            UniqueFont liberation(createFont(c.liberation, height, FW_NORMAL));
            EXPECT_EQ(resolvedFamily(asked.get()), c.liberation);
            Canvas canvas(4, 4);
            selectObject(canvas.dc(), asked.get());
            const SIZE askedExtent = textExtent(canvas.dc(), "Hello, Dashport 1234");
            selectObject(canvas.dc(), liberation.get());
            EXPECT_EQ(askedExtent, textExtent(canvas.dc(), "Hello, Dashport 1234"))
                << c.face << " " << height;
        }
    }
    // The comparison tells faces apart.
    UniqueFont sans(createFont("Liberation Sans", -21));
    UniqueFont serif(createFont("Liberation Serif", -21));
    Canvas canvas(4, 4);
    selectObject(canvas.dc(), sans.get());
    const SIZE sansExtent = textExtent(canvas.dc(), "Hello, Dashport 1234");
    selectObject(canvas.dc(), serif.get());
    EXPECT_NE(sansExtent, textExtent(canvas.dc(), "Hello, Dashport 1234"));
}

TEST_F(Text, ExtentsGrowWithTheTextAndTheFont) {
    const std::string word = "Hello";
    LONG previous = 0;
    // Each longer prefix is wider, while the height is always one line.
    for (size_t length = 1; length <= word.size(); ++length) {
        const SIZE size = textExtent(dc(), word.substr(0, length));
        EXPECT_GT(size.cx, previous) << word.substr(0, length);
        EXPECT_EQ(size.cy, lineHeight());
        previous = size.cx;
    }
    // Empty text has no width but keeps the full line height.
    EXPECT_EQ(textExtent(dc(), ""), (SIZE{0, lineHeight()}));

    UniqueFont large(createFont("Arial", -21, FW_NORMAL));
    selectObject(dc(), large.get());
    const SIZE largeHello = extent("Hello");
    EXPECT_GT(largeHello.cx, previous);
    EXPECT_GT(largeHello.cy, textExtent(dc(), "").cy - 1);
    // At -21 the characters alone are 21 pixels, so the line is at least that tall.
    EXPECT_GE(largeHello.cy, 21);
}

TEST_F(Text, MetricsSplitTheLineIntoCharacterHeightAndLeading) {
    TEXTMETRIC metrics;
    ASSERT_TRUE(getTextMetrics(dc(), metrics));
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    // The character height is the line height minus its internal leading, the 11 asked for.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);
    EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
    EXPECT_GT(metrics.tmAveCharWidth, 0);

    // A positive height asks for the whole line.
    UniqueFont byCell(createFont("Arial", metrics.tmHeight, FW_NORMAL));
    selectObject(dc(), byCell.get());
    TEXTMETRIC cell;
    getTextMetrics(dc(), cell);
    EXPECT_EQ(cell.tmHeight, metrics.tmHeight);
    EXPECT_EQ(cell.tmHeight - cell.tmInternalLeading, 11);
}

TEST_F(Text, GlyphsAreDrawnInTheTextColourOnly) {
    setTextColor(dc(), RGB(10, 20, 200));
    RECT rect{0, 0, 200, 100};
    drawText(dc(), "Hello gjy & Dashport", rect, DT_NOPREFIX);
    // A single colour means glyph edges are drawn with no blended shades and no background.
    EXPECT_EQ(canvas_.inkColours(), std::vector<COLORREF>{RGB(10, 20, 200)});
}

TEST_F(Text, CalcRectMeasuresWithoutDrawing) {
    RECT rect{5, 7, 6, 8};
    // The rect's first right and bottom are ignored; the call returns the text height and paints
    // nothing.
    const int height = drawText(dc(), "Hello", rect, DT_SINGLELINE | DT_CALCRECT);
    const SIZE size = extent("Hello");
    EXPECT_EQ(rect, (RECT{5, 7, 5 + size.cx, 7 + size.cy}));
    EXPECT_EQ(height, size.cy);
    EXPECT_EQ(canvas_.inkBox(), RECT{});
}

TEST_F(Text, SingleLineCentredSitsInTheMiddleOfTheRectangle) {
    RECT rect{10, 10, 110, 50};
    const SIZE size = extent("Hello");
    const int bottom = drawText(dc(), "Hello", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // Both offsets round down: a 100-wide box and a 30-wide word would put left at 10 + 35 = 45.
    const LONG left = 10 + (100 - size.cx) / 2;
    const LONG top = 10 + (40 - size.cy) / 2;
    // The return value counts from the rect's top to the bottom of the text, not from the surface.
    EXPECT_EQ(bottom, top - 10 + size.cy);
    const RECT ink = canvas_.inkBox();
    ASSERT_FALSE(isRectEmpty(ink));
    // The glyphs lie inside the text's box, which sits centred in the rectangle.
    EXPECT_EQ(intersectRect(ink, {left, top, left + size.cx, top + size.cy}), ink);
    // Glyphs may sit up to 2 pixels inside the extent on either side.
    EXPECT_LE(ink.left - left, 2);
    EXPECT_LE(left + size.cx - ink.right, 2);
}

TEST_F(Text, RightAndBottomAlignToTheFarEdges) {
    const SIZE size = extent("Hello");
    const RECT ink = inkOf("Hello", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    EXPECT_LE(ink.right, 200);
    EXPECT_GE(ink.left, 200 - size.cx);
    EXPECT_LE(ink.bottom, 100);
    EXPECT_GE(ink.top, 100 - size.cy);
}

TEST_F(Text, WordBreakWrapsIntoMoreLines) {
    const std::string text = "one two three four five six";
    // Without DT_WORDBREAK the text stays on one line and the measured rect grows past the 40 it
    // was given.
    const RECT oneLine = measure(text, 0, 40);
    EXPECT_EQ(oneLine.bottom, lineHeight());
    EXPECT_GT(oneLine.right, 40);

    const RECT wrapped = measure(text, DT_WORDBREAK, 40);
    // Wrapped, it needs at least three lines, always a whole number of them, and no line wider
    // than 40.
    EXPECT_GE(wrapped.bottom, 3 * lineHeight());
    EXPECT_EQ(wrapped.bottom % lineHeight(), 0);
    EXPECT_LE(wrapped.right, 40);

    const RECT ink = inkOf(text, DT_WORDBREAK, 40);
    // Ink taller than two lines proves at least three were drawn.
    EXPECT_GT(ink.bottom - ink.top, 2 * lineHeight());
    EXPECT_LE(ink.right, 40);
}

TEST_F(Text, LineFeedsBreakLinesUnlessSingleLine) {
    // Both \n and \r\n break a line once, giving three lines; DT_SINGLELINE keeps them on one.
    EXPECT_EQ(measure("one\ntwo\r\nthree", 0).bottom, 3 * lineHeight());
    EXPECT_EQ(measure("one\ntwo\r\nthree", DT_SINGLELINE).bottom, lineHeight());
}

TEST_F(Text, TabsExpandToStopsOfAverageCharacterWidths) {
    TEXTMETRIC metrics;
    getTextMetrics(dc(), metrics);
    const LONG x = extent("X").cx;
    // By default tab stops fall every 8 average character widths, so one tab puts X at 8 widths
    // and two tabs at 16.
    EXPECT_EQ(measure("\tX", DT_SINGLELINE | DT_EXPANDTABS).right, 8 * metrics.tmAveCharWidth + x);
    EXPECT_EQ(measure("\t\tX", DT_SINGLELINE | DT_EXPANDTABS).right,
              16 * metrics.tmAveCharWidth + x);
    // DT_TABSTOP takes the stop width from bits 8 to 15.
    const UINT everyFour = DT_EXPANDTABS | DT_TABSTOP | (4 << 8);
    RECT rect{0, 0, 200, 100};
    drawText(dc(), "\tX", rect, DT_SINGLELINE | everyFour);
    // The ink starts at the 4-width stop, before the default stop at 8.
    EXPECT_GE(canvas_.inkBox().left, 4 * metrics.tmAveCharWidth);
    EXPECT_LT(canvas_.inkBox().left, 8 * metrics.tmAveCharWidth);
    // Without DT_EXPANDTABS a tab is as wide as a space.
    EXPECT_EQ(measure("\tX", DT_SINGLELINE).right, extent(" X").cx);
}

TEST_F(Text, AmpersandMarksAMnemonicUnlessNoPrefix) {
    // A single & is not measured, DT_NOPREFIX keeps it, and && measures as one &.
    EXPECT_EQ(measure("&File", DT_SINGLELINE).right, extent("File").cx);
    EXPECT_EQ(measure("&File", DT_SINGLELINE | DT_NOPREFIX).right, extent("&File").cx);
    EXPECT_EQ(measure("a&&b", DT_SINGLELINE).right, extent("a&b").cx);

    // The mnemonic is underlined below the letter; DT_HIDEPREFIX shows the letter only.
    const RECT plain = inkOf("F", DT_SINGLELINE);
    const RECT marked = inkOf("&F", DT_SINGLELINE);
    // The underline reaches below the letter, so the marked ink goes deeper.
    EXPECT_GT(marked.bottom, plain.bottom);
    EXPECT_EQ(inkOf("&F", DT_SINGLELINE | DT_HIDEPREFIX), plain);
    EXPECT_EQ(inkOf("&&F", DT_SINGLELINE).bottom, plain.bottom);  // "&&" marks nothing
}

TEST_F(Text, OpaqueModeFillsTheLineBoxWithTheBackgroundColour) {
    setBkMode(dc(), OPAQUE);
    setBkColor(dc(), kGreen);
    RECT rect{3, 4, 200, 100};
    // The green box is exactly the text's extent from the rect's corner (3, 4); scan order meets
    // green there before any black glyph pixel.
    drawText(dc(), "Hi", rect, DT_SINGLELINE);
    const SIZE size = extent("Hi");
    EXPECT_EQ(canvas_.inkBox(), (RECT{3, 4, 3 + size.cx, 4 + size.cy}));
    EXPECT_EQ(canvas_.at(3, 4), kGreen);
    EXPECT_EQ(canvas_.inkColours(), (std::vector<COLORREF>{kGreen, kBlack}));
}

TEST_F(Text, ClipsToTheRectangleUnlessNoClip) {
    const std::string text = "A rather long line of text";
    RECT rect{0, 0, 20, 20};
    drawText(dc(), text, rect, DT_SINGLELINE);
    // The rect's right edge at 20 stops the ink, while DT_NOCLIP lets it run past.
    EXPECT_LE(canvas_.inkBox().right, 20);
    EXPECT_GT(inkOf(text, DT_SINGLELINE | DT_NOCLIP).right, 20);

    // The DC's own clip holds in any case.
    const RECT clip{0, 0, 15, 100};
    Canvas clipped(200, 100, {}, &clip);
    selectObject(clipped.dc(), font_.get());
    RECT whole{0, 0, 200, 100};
    // Even with DT_NOCLIP, the DC's clip at 15 still bounds the ink.
    drawText(clipped.dc(), text, whole, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_FALSE(isRectEmpty(clipped.inkBox()));
    EXPECT_LE(clipped.inkBox().right, 15);
}

TEST_F(Text, EndEllipsisShortensALineToTheRectangle) {
    const std::string text = "A rather long line of text";
    // The ellipsis shortens the measured line to at most 60 but never to nothing.
    const RECT shortened = measure(text, DT_SINGLELINE | DT_END_ELLIPSIS, 60);
    EXPECT_LE(shortened.right, 60);
    EXPECT_GT(shortened.right, 0);
}

TEST_F(Text, TextOutDrawsOneLineFromItsTopLeftCorner) {
    ASSERT_TRUE(textOut(dc(), 20, 30, "Hello&"));
    const SIZE size = extent("Hello&");
    const RECT ink = canvas_.inkBox();
    ASSERT_FALSE(isRectEmpty(ink));
    // The ink lies inside the extent box anchored at (20, 30), so that point is the top-left
    // corner of the text.
    EXPECT_EQ(intersectRect(ink, {20, 30, 20 + size.cx, 30 + size.cy}), ink);
}

TEST_F(Text, BadBytesAreShownAsReplacementCharacters) {
    // Invalid bytes take up width of their own.
    EXPECT_GT(extent("\xff\xfe"
                     "abc")
                  .cx,
              extent("abc").cx);
    // An embedded NUL adds no width, so the 4-byte view measures like "abc".
    EXPECT_EQ(textExtent(dc(), std::string_view("ab\0c", 4)), extent("abc"));
    RECT rect{0, 0, 200, 100};
    // Text with bad bytes still draws and returns a positive height.
    EXPECT_GT(drawText(dc(), "\xc3\x28 &\xff", rect, 0), 0);
}

TEST(Font, BadRequestsMakeNoFont) {
    // An empty face or a weight of 1200 makes no font; a null font or DC gives empty results.
    EXPECT_EQ(createFont("", -11), nullptr);
    EXPECT_EQ(createFont("Arial", -11, 1200), nullptr);
    EXPECT_EQ(resolvedFamily(nullptr), "");
    EXPECT_EQ(textExtent(nullptr, "x"), SIZE{});
    // Absurd heights are capped rather than asking for giant glyphs.
    UniqueFont huge(createFont("Arial", -2000000000));
    ASSERT_NE(huge, nullptr);
    Canvas canvas(4, 4);
    selectObject(canvas.dc(), huge.get());
    // The height is capped, so even an empty string stays at most 4096 pixels tall.
    EXPECT_LE(textExtent(canvas.dc(), "").cy, 2 * 2048);
}

}  // namespace
}  // namespace platform::gdi::testing
