/*
 * Table-driven tests for variantChangeType to BSTR and I4, including the conversions it must
 * refuse, plus tests of copying, clearing, copying onto itself, reference counting of interface
 * values and the text that describeVariant and quoteC produce. Values of types built by hand come
 * from the make helpers and are handed to wrap, so each table entry frees what it holds. Each
 * parameterised case is named after its name field.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/tests/counting_unknown.h"

namespace platform {
namespace {

// The make helpers fill only the tag and the matching member of a zeroed VARIANT.
VARIANT makeI2(int16_t value) {
    VARIANT v{};
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT makeUi4(uint32_t value) {
    VARIANT v{};
    v.vt = VT_UI4;
    v.ulVal = value;
    return v;
}

VARIANT makeBool(VARIANT_BOOL value) {
    VARIANT v{};
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// Takes ownership of a raw value, so that the tables free what they hold.
Variant wrap(const VARIANT& v) {
    // The raw VARIANT is copied bit for bit into the fresh Variant, which then owns any BSTR or
    // reference in it; the caller must not clear the raw value as well.
    Variant owned;
    *owned.out() = v;
    return owned;
}

Variant text(std::string_view utf8) { return Variant(utf8); }

struct ToText {
    const char* name;
    Variant source;
    std::string expected;
};

class ChangeTypeToBstrTest : public ::testing::TestWithParam<ToText> {};

// Even the Empty source must produce a non-null BSTR, here holding the empty string.
TEST_P(ChangeTypeToBstrTest, Converts) {
    Variant dest;
    ASSERT_EQ(variantChangeType(dest.get(), GetParam().source.get(), VT_BSTR), S_OK);
    EXPECT_EQ(dest.type(), VT_BSTR);
    EXPECT_NE(dest.get().bstrVal, nullptr);
    EXPECT_EQ(dest.text(), GetParam().expected);
}

// Booleans become "True" and "False" with capitals, unlike describeVariant's lowercase form.
INSTANTIATE_TEST_SUITE_P(
    Sources, ChangeTypeToBstrTest,
    ::testing::Values(ToText{"Empty", Variant(), ""}, ToText{"I2", wrap(makeI2(-7)), "-7"},
                      ToText{"I4", Variant(INT32_MIN), "-2147483648"},
                      ToText{"UI4", wrap(makeUi4(UINT32_MAX)), "4294967295"},
                      ToText{"BoolTrue", wrap(makeBool(VARIANT_TRUE)), "True"},
                      ToText{"BoolFalse", wrap(makeBool(VARIANT_FALSE)), "False"},
                      ToText{"Bstr", text("Oberfläche"), "Oberfläche"}),
    [](const auto& info) { return info.param.name; });

struct ToNumber {
    const char* name;
    Variant source;
    int32_t expected;
};

class ChangeTypeToI4Test : public ::testing::TestWithParam<ToNumber> {};

TEST_P(ChangeTypeToI4Test, Converts) {
    Variant dest;
    ASSERT_EQ(variantChangeType(dest.get(), GetParam().source.get(), VT_I4), S_OK);
    EXPECT_EQ(dest.type(), VT_I4);
    EXPECT_EQ(dest.get().lVal, GetParam().expected);
}

// VARIANT_TRUE converts to -1; text may have blanks and tabs around the number, and both I4 limits
// are accepted.
INSTANTIATE_TEST_SUITE_P(Sources, ChangeTypeToI4Test,
                         ::testing::Values(ToNumber{"Empty", Variant(), 0},
                                           ToNumber{"I2", wrap(makeI2(-7)), -7},
                                           ToNumber{"I4", Variant(123456), 123456},
                                           ToNumber{"UI4", wrap(makeUi4(INT32_MAX)), INT32_MAX},
                                           ToNumber{"BoolTrue", wrap(makeBool(VARIANT_TRUE)), -1},
                                           ToNumber{"BoolFalse", wrap(makeBool(VARIANT_FALSE)), 0},
                                           ToNumber{"Text", text("42"), 42},
                                           ToNumber{"Negative", text("-17"), -17},
                                           ToNumber{"Blanks", text(" \t12 "), 12},
                                           ToNumber{"Smallest", text("-2147483648"), INT32_MIN},
                                           ToNumber{"Largest", text("2147483647"), INT32_MAX}),
                         [](const auto& info) { return info.param.name; });

struct Mismatch {
    const char* name;
    Variant source;
    VARTYPE type;
};

class ChangeTypeMismatchTest : public ::testing::TestWithParam<Mismatch> {};

// Each destination is a copy from the list; before is a bitwise copy, so the pointer check shows
// the BSTR was neither freed nor replaced on failure.
TEST_P(ChangeTypeMismatchTest, FailsAndLeavesDestination) {
    for (Variant dest : {Variant(99), Variant("kept")}) {
        const VARIANT before = dest.get();
        EXPECT_EQ(variantChangeType(dest.get(), GetParam().source.get(), GetParam().type),
                  DISP_E_TYPEMISMATCH);
        EXPECT_EQ(describeVariant(dest.get()), describeVariant(before));
        if (before.vt == VT_BSTR) {
            EXPECT_EQ(dest.get().bstrVal, before.bstrVal);
        }
    }
}

// A global object so that table entries, which live for the whole run, still point at something
// live; each unknownValue call adds the reference its Variant will release.
testing::CountingUnknown unknownObject;

Variant unknownValue() {
    VARIANT v{};
    v.vt = VT_UNKNOWN;
    v.punkVal = &unknownObject;
    unknownObject.AddRef();
    return wrap(v);
}

// Traces: "12abc" stops at 'a', "0x10" at 'x', "1.5" at '.', and "1 2" reaches '2' after the
// blank, so none ends at the text's end; "2147483648" fits a long long but exceeds INT32_MAX; the
// longest one sets ERANGE; the embedded zero stops parsing after "5" although the BSTR goes on;
// VT_BOOL and VT_UI4 are not supported targets.
INSTANTIATE_TEST_SUITE_P(
    Sources, ChangeTypeMismatchTest,
    ::testing::Values(
        Mismatch{"Word", text("abc"), VT_I4}, Mismatch{"TrailingText", text("12abc"), VT_I4},
        Mismatch{"EmptyText", text(""), VT_I4}, Mismatch{"OnlyBlanks", text("  "), VT_I4},
        Mismatch{"OnlySign", text("-"), VT_I4}, Mismatch{"Hex", text("0x10"), VT_I4},
        Mismatch{"TwoNumbers", text("1 2"), VT_I4}, Mismatch{"Fraction", text("1.5"), VT_I4},
        Mismatch{"AboveI4", text("2147483648"), VT_I4},
        Mismatch{"BelowI4", text("-2147483649"), VT_I4},
        Mismatch{"FarAboveI4", text("99999999999999999999999"), VT_I4},
        Mismatch{"EmbeddedZero", text(std::string{'5', '\0', '1'}), VT_I4},
        Mismatch{"UI4AboveI4", wrap(makeUi4(2147483648u)), VT_I4},
        Mismatch{"UnknownToI4", unknownValue(), VT_I4},
        Mismatch{"UnknownToBstr", unknownValue(), VT_BSTR}, Mismatch{"ToBool", Variant(1), VT_BOOL},
        Mismatch{"ToUI4", Variant(1), VT_UI4}),
    [](const auto& info) { return info.param.name; });

// Source and destination are the same VARIANT; conversion reads the source before clearing the
// destination, and the second BSTR to BSTR step is a self-copy that changes nothing.
TEST(VariantTest, ConvertsInPlace) {
    Variant value("  31 ");
    ASSERT_EQ(variantChangeType(value.get(), value.get(), VT_I4), S_OK);
    EXPECT_EQ(value.type(), VT_I4);
    EXPECT_EQ(value.get().lVal, 31);
    ASSERT_EQ(variantChangeType(value.get(), value.get(), VT_BSTR), S_OK);
    EXPECT_EQ(value.text(), "31");
    ASSERT_EQ(variantChangeType(value.get(), value.get(), VT_BSTR), S_OK);
    EXPECT_EQ(value.text(), "31");
}

TEST(VariantTest, ConversionFromTextMakesANewBstr) {
    Variant source("same");
    Variant dest;
    ASSERT_EQ(variantChangeType(dest.get(), source.get(), VT_BSTR), S_OK);
    EXPECT_NE(dest.get().bstrVal, source.get().bstrVal);
    EXPECT_EQ(dest.text(), "same");
}

// The copy carries the BSTR's full length, so the zero byte and the following 'b' survive; the I4
// in dest is cleared first.
TEST(VariantTest, CopyMakesANewBstrWithEmbeddedZero) {
    const std::string withZero("a\0b", 3);
    Variant source{std::string_view(withZero)};
    Variant dest(5);
    ASSERT_EQ(variantCopy(dest.get(), source.get()), S_OK);
    EXPECT_EQ(dest.type(), VT_BSTR);
    EXPECT_NE(dest.get().bstrVal, source.get().bstrVal);
    EXPECT_EQ(dest.text(), withZero);

    Variant copied(source);
    EXPECT_NE(copied.get().bstrVal, source.get().bstrVal);
    EXPECT_EQ(copied.text(), withZero);
}

// A null BSTR stays null rather than becoming an empty allocation, and text() reads it as "".
TEST(VariantTest, NullBstrCopiesAsNull) {
    VARIANT source{};
    source.vt = VT_BSTR;
    source.bstrVal = nullptr;
    Variant dest;
    ASSERT_EQ(variantCopy(dest.get(), source), S_OK);
    EXPECT_EQ(dest.type(), VT_BSTR);
    EXPECT_EQ(dest.get().bstrVal, nullptr);
    EXPECT_EQ(dest.text(), "");
}

// The object starts with one reference, the test's own: copying gives 2, the Variant copy 3,
// clearing 2, and assigning an I4 over first brings it back to 1.
TEST(VariantTest, CopyAddsAndClearReleasesReferences) {
    for (VARTYPE type : {VT_UNKNOWN, VT_DISPATCH}) {
        testing::CountingUnknown object;
        VARIANT source{};
        source.vt = type;
        if (type == VT_UNKNOWN)
            source.punkVal = &object;
        else
            source.pdispVal = &object;
        {
            Variant first;
            ASSERT_EQ(variantCopy(first.get(), source), S_OK);
            EXPECT_EQ(first.type(), type);
            EXPECT_EQ(first.get().punkVal, static_cast<IUnknown*>(&object));
            EXPECT_EQ(object.references, 2u);
            Variant second(first);
            EXPECT_EQ(object.references, 3u);
            ASSERT_EQ(variantClear(second.get()), S_OK);
            EXPECT_EQ(second.type(), VT_EMPTY);
            EXPECT_EQ(object.references, 2u);
            // Copying over a reference releases it.
            first = Variant(1);
            EXPECT_EQ(object.references, 1u);
        }
        EXPECT_EQ(object.references, 1u);
    }
}

// Copying onto itself keeps the same BSTR pointer instead of making a new one.
TEST(VariantTest, CopyOntoItselfKeepsTheValue) {
    Variant value("self");
    BSTR held = value.get().bstrVal;
    ASSERT_EQ(variantCopy(value.get(), value.get()), S_OK);
    EXPECT_EQ(value.get().bstrVal, held);
    EXPECT_EQ(value.text(), "self");
}

// Clearing also zeroes padding, whatever type was held.
TEST(VariantTest, ClearLeavesEmpty) {
    for (Variant value : {Variant(3), Variant("text"), Variant()}) {
        ASSERT_EQ(variantClear(value.get()), S_OK);
        EXPECT_EQ(value.type(), VT_EMPTY);
        EXPECT_EQ(value.get().padding, 0);
    }
}

// A null dispatch pointer is described by type alone, and an unknown tag such as 99 prints as its
// number.
TEST(VariantTest, DescribesValuesForTranscripts) {
    VARIANT other{};
    other.vt = 99;
    VARIANT dispatch{};
    dispatch.vt = VT_DISPATCH;
    const std::vector<std::pair<Variant, std::string>> cases = {
        {Variant(), "VT_EMPTY"},
        {Variant(5), "VT_I4 5"},
        {Variant(-12), "VT_I4 -12"},
        {wrap(makeI2(-3)), "VT_I2 -3"},
        {wrap(makeUi4(UINT32_MAX)), "VT_UI4 4294967295"},
        {wrap(makeBool(VARIANT_TRUE)), "VT_BOOL true"},
        {wrap(makeBool(VARIANT_FALSE)), "VT_BOOL false"},
        {Variant("text"), "VT_BSTR \"text\""},
        {Variant(""), "VT_BSTR \"\""},
        {Variant("say \"hi\"\n"), "VT_BSTR \"say \\\"hi\\\"\\n\""},
        {unknownValue(), "VT_UNKNOWN"},
        {wrap(dispatch), "VT_DISPATCH"},
        {wrap(other), "VT_99"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(describeVariant(value.get()), expected);
}

// Bytes below 0x20 and 0x7F become uppercase \xHH; bytes from 0x80 pass through, so UTF-8 text
// stays readable.
TEST(VariantTest, QuotesWithCEscapes) {
    EXPECT_EQ(quoteC(""), "\"\"");
    EXPECT_EQ(quoteC("a\\b\"c"), "\"a\\\\b\\\"c\"");
    EXPECT_EQ(quoteC("\r\n\t"), "\"\\r\\n\\t\"");
    EXPECT_EQ(quoteC(std::string_view("\x01\x1F\x7F\0", 4)), "\"\\x01\\x1F\\x7F\\x00\"");
    EXPECT_EQ(quoteC("Oberfläche"), "\"Oberfläche\"");
}

}  // namespace
}  // namespace platform
