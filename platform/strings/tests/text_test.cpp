/*
 * Tests the UTF-8/UTF-16 conversions, case-insensitive comparison and lower-casing against fixed
 * tables. Each table row names its own test case. Malformed input in either encoding is expected
 * to become U+FFFD rather than fail.
 */
#include "platform/strings/text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Source files are UTF-8, so plain literals below hold UTF-8 text.

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class TextRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TextRoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(toUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(toUtf8(GetParam().utf16), GetParam().utf8);
}

// The rows cover the plane edges: U+FFFF stays one unit, U+10000 becomes D800 DC00, and U+10FFFF
// becomes DBFF DFFF. An inner NUL must survive both ways.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTripTest,
    ::testing::Values(
        RoundTrip{"Empty", "", u""}, RoundTrip{"Ascii", "Dashport", u"Dashport"},
        RoundTrip{
            "Umlaut", "Oberfläche", {u'O', u'b', u'e', u'r', u'f', u'l', 0xE4, u'c', u'h', u'e'}},
        RoundTrip{"Euro", "€ 5", {0x20AC, u' ', u'5'}},
        RoundTrip{"LastOfTheBasicPlane", "\xEF\xBF\xBF", {0xFFFF}},
        // Beyond the basic plane: one code point, two UTF-16 units.
        RoundTrip{"Emoji", "😀", {0xD83D, 0xDE00}},
        RoundTrip{"FirstBeyondTheBasicPlane", "a\xF0\x90\x80\x80z", {u'a', 0xD800, 0xDC00, u'z'}},
        RoundTrip{"LastCodePoint", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        RoundTrip{"InnerNul", std::string("a\0b", 3), {u'a', 0, u'b'}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class MalformedUtf8Test : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedUtf8Test, BecomesReplacementCharacter) {
    EXPECT_EQ(toUtf16(GetParam().utf8), GetParam().utf16);
}

// In "InterruptedByLead", E2 expects a continuation, C3 breaks the sequence, and C3 A4 then
// decodes as U+00E4. Overlong forms, encoded surrogates and values above U+10FFFF are each
// refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MalformedUtf8Test,
    ::testing::Values(Malformed{"LoneContinuation", "a\x80z", {u'a', 0xFFFD, u'z'}},
                      Malformed{"InvalidLeadByte", "\xFF", {0xFFFD}},
                      Malformed{"TruncatedAtEnd", "ab\xE2\x82", {u'a', u'b', 0xFFFD}},
                      // The byte that broke a sequence is read again on its own.
                      Malformed{"InterruptedByAscii", "\xC3\x41", {0xFFFD, u'A'}},
                      Malformed{"InterruptedByLead", "\xE2\xC3\xA4", {0xFFFD, 0xE4}},
                      Malformed{"Overlong", "\xC0\xAF", {0xFFFD}},
                      Malformed{"OverlongThreeBytes", "\xE0\x80\xAF", {0xFFFD}},
                      Malformed{"EncodedSurrogate", "\xED\xA0\x80", {0xFFFD}},
                      Malformed{"AboveUnicode", "\xF4\x90\x80\x80", {0xFFFD}}),
    [](const auto& info) { return info.param.name; });

TEST(TextTest, UnpairedSurrogatesBecomeReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A high surrogate with no low one after it, or a low one on its own, each becomes EF BF BD.
    EXPECT_EQ(toUtf8(std::u16string{0xD800, u'a'}), replacement + "a");
    EXPECT_EQ(toUtf8(std::u16string{u'a', 0xDC00}), "a" + replacement);
    EXPECT_EQ(toUtf8(std::u16string{0xD800}), replacement);
    EXPECT_EQ(toUtf8(std::u16string{0xDC00, 0xD800}), replacement + replacement);
}

struct NoCase {
    const char* name;
    std::string a;
    std::string b;
    int order;  // sign of compareNoCase(a, b)
};

class CompareNoCaseTest : public ::testing::TestWithParam<NoCase> {};

// compareNoCase only promises a sign, so results are reduced to -1, 0 or 1.
int sign(int value) { return (value > 0) - (value < 0); }

TEST_P(CompareNoCaseTest, OrdersIgnoringCase) {
    const NoCase& c = GetParam();
    EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.order);
    // Swapping the arguments must flip the sign, and equalsNoCase must agree with a zero result.
    EXPECT_EQ(sign(compareNoCase(c.b, c.a)), -c.order);
    EXPECT_EQ(equalsNoCase(c.a, c.b), c.order == 0);
}

// In "LongerAfter", "ab" equals the start of "AB c", so the shorter text sorts first. İ and ı are
// not folded together and compare by code point. ß is not expanded, so it meets S, which folds to
// s, and sorts after it, giving 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareNoCaseTest,
    ::testing::Values(NoCase{"Empty", "", "", 0}, NoCase{"Ascii", "Standard", "sTANDARD", 0},
                      NoCase{"SmallUmlaut", "Oberfläche", "OBERFLÄCHE", 0},
                      NoCase{"CapitalUmlaut", "Übersicht", "üBERSICHT", 0},
                      NoCase{"LatinExtended", "ĀŁŽ", "āłž", 0}, NoCase{"Greek", "ΑΒΓ", "αβγ", 0},
                      NoCase{"Cyrillic", "ПЁ", "пё", 0}, NoCase{"YWithDiaeresis", "Ÿ", "ÿ", 0},
                      NoCase{"LetterOrder", "a", "B", -1}, NoCase{"LongerAfter", "ab", "AB c", -1},
                      NoCase{"ShorterBefore", "abc", "ab", 1},
                      // Not case pairs.
                      NoCase{"Signs", "×", "÷", -1}, NoCase{"DottedAndDotlessI", "İ", "ı", -1},
                      // Simple folding: sharp s stays one letter.
                      NoCase{"SharpS", "straße", "STRASSE", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, LowerCaseKeepsOtherCharacters) {
    EXPECT_EQ(toLowerUtf8("ÄÖÜ Straße 12!"), "äöü straße 12!");
    // The invalid byte FF comes out as the three-byte replacement character.
    EXPECT_EQ(toLowerUtf8("ok\xFF"), "ok\xEF\xBF\xBD");
}

}  // namespace
}  // namespace platform
