/*
 * Tests parseGuid and formatGuid against kSample, whose fields all differ, so a field read from
 * the wrong offset changes the result. Parameterized suites list the accepted spellings and the
 * rejected texts, each case named for gtest's listings. The format tests check upper case with
 * braces and that formatted text parses back to the same GUID.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/unknown.h"

namespace platform {
namespace {

// Every byte differs, so a swapped or shifted field fails the comparison.
constexpr GUID kSample =
    makeGuid(0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});

TEST(GuidTest, ParsesEveryFieldAtItsPlace) {
    auto parsed = parseGuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Data1, 0x00112233u);
    EXPECT_EQ(parsed->Data2, 0x4455u);
    EXPECT_EQ(parsed->Data3, 0x6677u);
    EXPECT_EQ(parsed->Data4, kSample.Data4);
}

// A spelling of a GUID and the name of the case in test listings.
struct Spelling {
    const char* name;
    const char* text;
};

// gtest appends this name to each case's test name, so names must be unique and made of letters,
// digits and underscores.
std::string spellingName(const ::testing::TestParamInfo<Spelling>& info) { return info.param.name; }

class GuidSpellingTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(GuidSpellingTest, ParsesToTheSameGuid) {
    auto parsed = parseGuid(GetParam().text);
    ASSERT_TRUE(parsed) << GetParam().text;
    EXPECT_EQ(*parsed, kSample);
}

// Four spellings that differ only in braces and letter case, all parsing to kSample.
INSTANTIATE_TEST_SUITE_P(
    Spellings, GuidSpellingTest,
    ::testing::Values(Spelling{"Braced", "{00112233-4455-6677-8899-AABBCCDDEEFF}"},
                      Spelling{"Bare", "00112233-4455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"LowerCase", "{00112233-4455-6677-8899-aabbccddeeff}"},
                      Spelling{"MixedCase", "00112233-4455-6677-8899-aAbBcCdDeEfF"}),
    spellingName);

class MalformedGuidTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(MalformedGuidTest, IsRejected) {
    EXPECT_FALSE(parseGuid(GetParam().text)) << GetParam().text;
}

// Each text breaks the format in one place. A lone brace leaves 37 characters, and "_" sits where
// offset 23 needs a dash. "+" and an inner blank are not hex digits, and 36 digits without dashes
// put a digit at offset 8.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedGuidTest,
    ::testing::Values(Spelling{"Empty", ""}, Spelling{"EmptyBraces", "{}"},
                      Spelling{"NoClosingBrace", "{00112233-4455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"NoOpeningBrace", "00112233-4455-6677-8899-AABBCCDDEEFF}"},
                      Spelling{"Parentheses", "(00112233-4455-6677-8899-AABBCCDDEEFF)"},
                      Spelling{"DoubleBraces", "{{00112233-4455-6677-8899-AABBCCDDEEF}}"},
                      Spelling{"OneDigitShort", "00112233-4455-6677-8899-AABBCCDDEEF"},
                      Spelling{"OneDigitMore", "00112233-4455-6677-8899-AABBCCDDEEFF0"},
                      Spelling{"DashMisplaced", "0011223-34455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"NotADash", "00112233-4455-6677-8899_AABBCCDDEEFF"},
                      Spelling{"NotHexInData1", "0011223G-4455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"SpaceInData4", "00112233-4455-6677-88 9-AABBCCDDEEFF"},
                      Spelling{"DashInData4", "00112233-4455-6677-8899-AABBCCDDEEF-"},
                      Spelling{"Sign", "+0112233-4455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"LeadingBlank", " 00112233-4455-6677-8899-AABBCCDDEEFF"},
                      Spelling{"NoDashes", "00112233445566778899AABBCCDDEEFF0000"}),
    spellingName);

TEST(GuidTest, FormatsUpperCaseWithBraces) {
    EXPECT_EQ(formatGuid(kSample), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_EQ(formatGuid(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(formatGuid(IID_NULL), "{00000000-0000-0000-0000-000000000000}");
    // Lower-case input comes back upper case.
    EXPECT_EQ(formatGuid(*parseGuid("abcdef01-2345-6789-abcd-ef0123456789")),
              "{ABCDEF01-2345-6789-ABCD-EF0123456789}");
}

TEST(GuidTest, FormatParsesBack) {
    // Data1, Data2 and Data3 all have the top bit set, so the format must print full unsigned
    // values, e.g. 0xFFFFFFFF as eight F's.
    const GUID high = makeGuid(0xFFFFFFFF, 0xFFFF, 0x8000, {0xFF, 0, 0x80, 1, 2, 3, 4, 0xFE});
    for (const GUID& guid : {kSample, high, IID_IDispatch, IID_IClassFactory}) {
        auto parsed = parseGuid(formatGuid(guid));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, guid);
    }
}

}  // namespace
}  // namespace platform
