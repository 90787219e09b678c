/*
 * Checks the text parsers for skinned controls, which split a window text at '#' into fields.
 * Push-button texts give a caption, an image base, an order number, a three-piece flag and a large
 * caption size. Bar-button texts give a caption, an image base and a left and top position.
 * Check-box texts give a caption and a bold mark. Each parser is fed fixed strings and its fields
 * are compared one by one.
 */
#include "skin/button_text.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// One push-button text and the fields it must parse into.
struct PushCase {
    const char* text;
    const char* caption;
    const char* imageBase;
    int order;
    bool threePiece;
    int largeCaption;
};

TEST(ButtonTextTest, PushButtonFields) {
    // A missing or empty second field gives the image base BLANK_B. A second field starting with
    // '@' sets threePiece instead of naming an image, and the number after '@' becomes
    // largeCaption: "@14" gives 14, while "@", "@0" and "@-5" give 0. An order that does not
    // parse, as "abc", gives 0.
    const PushCase cases[] = {
        {"OK", "OK", "BLANK_B", 0, false, 0},
        {"OK#", "OK", "BLANK_B", 0, false, 0},
        {"Weiter#NEXT_B#2", "Weiter", "NEXT_B", 2, false, 0},
        {"Ja#@14", "Ja", "BLANK_B", 0, true, 14},
        {"Ja#@#-1", "Ja", "BLANK_B", -1, true, 0},
        {"Nein##-2", "Nein", "BLANK_B", -2, false, 0},
        {"Hilfe#@0#1", "Hilfe", "BLANK_B", 1, true, 0},
        {"x#@-5#abc", "x", "BLANK_B", 0, true, 0},
    };
    for (const PushCase& c : cases) {
        const PushButtonText parsed = ParsePushButtonText(c.text);
        EXPECT_EQ(parsed.caption, c.caption) << c.text;
        EXPECT_EQ(parsed.imageBase, c.imageBase) << c.text;
        EXPECT_EQ(parsed.order, c.order) << c.text;
        EXPECT_EQ(parsed.threePiece, c.threePiece) << c.text;
        EXPECT_EQ(parsed.largeCaption, c.largeCaption) << c.text;
    }
}

TEST(ButtonTextTest, BarButtonFields) {
    const BarButtonText full = ParseBarButtonText("Internet#BTN_WEB#120#8");
    EXPECT_EQ(full.caption, "Internet");
    EXPECT_EQ(full.imageBase, "BTN_WEB");
    EXPECT_EQ(full.left, 120);
    EXPECT_EQ(full.top, 8);
    // Unlike push buttons, a bar button with no second field gets an empty image base, not
    // BLANK_B, and a position of 0, 0.
    const BarButtonText bare = ParseBarButtonText("Mail");
    EXPECT_EQ(bare.caption, "Mail");
    EXPECT_EQ(bare.imageBase, "");
    EXPECT_EQ(bare.left, 0);
    EXPECT_EQ(bare.top, 0);
}

// Only a single 'b' or 'B' after the '#' marks bold: an empty mark or any other letter does not. A
// newline in the caption is kept.
TEST(ButtonTextTest, CheckTextBoldMark) {
    EXPECT_FALSE(ParseCheckText("Merken").bold);
    EXPECT_TRUE(ParseCheckText("Merken#b").bold);
    EXPECT_TRUE(ParseCheckText("Merken#B").bold);
    EXPECT_FALSE(ParseCheckText("Merken#").bold);
    EXPECT_FALSE(ParseCheckText("Merken#x").bold);
    EXPECT_EQ(ParseCheckText("Zwei\nZeilen#b").caption, "Zwei\nZeilen");
}

TEST(ButtonTextTest, SplitKeepsEmptyFields) {
    // Empty input still yields one empty field, and two separators in a row yield an empty field
    // between them.
    EXPECT_EQ(SplitFields("", '|'), std::vector<std::string>{""});
    EXPECT_EQ(SplitFields("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace skin
