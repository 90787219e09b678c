#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include "platform/com/unknown.h"

namespace platform {
namespace {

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

class GuidSpellingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GuidSpellingTest, ParsesToTheSameGuid) {
    auto parsed = parseGuid(GetParam());
    ASSERT_TRUE(parsed) << GetParam();
    EXPECT_EQ(*parsed, kSample);
}

INSTANTIATE_TEST_SUITE_P(Spellings, GuidSpellingTest,
                         ::testing::Values("{00112233-4455-6677-8899-AABBCCDDEEFF}",
                                           "00112233-4455-6677-8899-AABBCCDDEEFF",
                                           "{00112233-4455-6677-8899-aabbccddeeff}",
                                           "00112233-4455-6677-8899-aAbBcCdDeEfF"));

class MalformedGuidTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedGuidTest, IsRejected) { EXPECT_FALSE(parseGuid(GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedGuidTest,
    ::testing::Values("", "{}", "{00112233-4455-6677-8899-AABBCCDDEEFF",
                      "00112233-4455-6677-8899-AABBCCDDEEFF}",
                      "(00112233-4455-6677-8899-AABBCCDDEEFF)",
                      "{{00112233-4455-6677-8899-AABBCCDDEEF}}",
                      "00112233-4455-6677-8899-AABBCCDDEEF",     // one digit short
                      "00112233-4455-6677-8899-AABBCCDDEEFF0",   // one digit more
                      "0011223-34455-6677-8899-AABBCCDDEEFF",    // dash misplaced
                      "00112233-4455-6677-8899_AABBCCDDEEFF",    // not a dash
                      "0011223G-4455-6677-8899-AABBCCDDEEFF",    // not hex in Data1
                      "00112233-4455-6677-88 9-AABBCCDDEEFF",    // space in Data4
                      "00112233-4455-6677-8899-AABBCCDDEEF-",    // dash in Data4
                      "+0112233-4455-6677-8899-AABBCCDDEEFF",    // sign
                      " 00112233-4455-6677-8899-AABBCCDDEEFF",   // leading blank
                      "00112233445566778899AABBCCDDEEFF0000"));  // no dashes

TEST(GuidTest, FormatsUpperCaseWithBraces) {
    EXPECT_EQ(formatGuid(kSample), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_EQ(formatGuid(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(formatGuid(IID_NULL), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(formatGuid(*parseGuid("abcdef01-2345-6789-abcd-ef0123456789")),
              "{ABCDEF01-2345-6789-ABCD-EF0123456789}");
}

TEST(GuidTest, FormatParsesBack) {
    const GUID high = makeGuid(0xFFFFFFFF, 0xFFFF, 0x8000, {0xFF, 0, 0x80, 1, 2, 3, 4, 0xFE});
    for (const GUID& guid : {kSample, high, IID_IDispatch, IID_IClassFactory}) {
        auto parsed = parseGuid(formatGuid(guid));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, guid);
    }
}

}  // namespace
}  // namespace platform
