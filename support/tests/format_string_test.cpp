/*
 * Checks that FormatString formats printf-style arguments and that any longer result is cut to
 * exactly kFormatStringLimit characters.
 */
#include "support/format_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(size_t length) {
    std::string text(length, 'x');
    // Every thousandth character gets a letter from its position, so a result cut or shifted
    // anywhere but at the end would differ from the expected prefix.
    for (size_t i = 0; i < length; i += 1000) text[i] = static_cast<char>('a' + i / 1000 % 26);
    return text;
}

TEST(FormatString, FormatsPrintfStyle) {
    EXPECT_EQ(FormatString("%s-%d-%02d", "a", 5, 7), "a-5-07");
    EXPECT_EQ(FormatString("%-20s %s", "(GUIDP_MAIN)", "text"), "(GUIDP_MAIN)         text");
    EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(FormatString, GrowsAndCutsLongTextsAt43008) {
    const size_t lengths[] = {2047, 2048, 2049, 6145, 30721, 43007, 43008, 43009, 100000};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string text = Repeated(length);
        std::string formatted = FormatString("%s", text.c_str());
        EXPECT_EQ(formatted, text.substr(0, kFormatStringLimit));
    }
    EXPECT_EQ(kFormatStringLimit, 43008u);
}

}  // namespace
