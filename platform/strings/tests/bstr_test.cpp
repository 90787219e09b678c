/*
 * Checks the BSTR layout by reading the raw prefix on its own, then checks the Bstr owner's moves
 * and its release, reset and out.
 */
#include "platform/strings/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace platform {
namespace {

uint32_t prefixOf(BSTR text) {
    uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text) - sizeof prefix,
                sizeof prefix);
    return prefix;
}

TEST(BstrTest, PrefixCountsBytesAndTextEndsInZero) {
    Bstr text("Oberfläche");
    ASSERT_NE(text.get(), nullptr);
    // "Oberfläche" is 10 UTF-16 units, so the prefix counts 20 bytes, not the 11 UTF-8 bytes.
    EXPECT_EQ(prefixOf(text.get()), 20u);
    EXPECT_EQ(bstrByteLength(text.get()), 20u);
    EXPECT_EQ(bstrLength(text.get()), 10u);
    EXPECT_EQ(text.get()[10], u'\0');
    EXPECT_EQ(bstrView(text.get()), u"Oberfläche");
    EXPECT_EQ(text.utf8(), "Oberfläche");
}

TEST(BstrTest, SurrogatePairIsTwoUnits) {
    // U+1F600 becomes a surrogate pair, so there are 2 units and a 4-byte prefix.
    Bstr text("😀");
    EXPECT_EQ(bstrLength(text.get()), 2u);
    EXPECT_EQ(prefixOf(text.get()), 4u);
    EXPECT_EQ(text.utf8(), "😀");
}

TEST(BstrTest, NullReadsAsEmpty) {
    EXPECT_EQ(bstrLength(nullptr), 0u);
    EXPECT_EQ(bstrByteLength(nullptr), 0u);
    EXPECT_TRUE(bstrView(nullptr).empty());
    EXPECT_EQ(bstrToUtf8(nullptr), "");
    freeBstr(nullptr);
    EXPECT_EQ(Bstr().utf8(), "");
}

TEST(BstrTest, EmptyTextIsAnAllocatedEmptyBstr) {
    Bstr fromUtf16{std::u16string_view()};
    Bstr fromNullPointer;
    // A null char pointer is taken as "", which gives an allocated empty BSTR and not null.
    fromNullPointer.reset(allocBstr(static_cast<const char*>(nullptr)));
    for (const Bstr* text : {&fromUtf16, &fromNullPointer}) {
        ASSERT_NE(text->get(), nullptr);
        EXPECT_EQ(prefixOf(text->get()), 0u);
        EXPECT_EQ(text->get()[0], u'\0');
    }
}

TEST(BstrTest, EmbeddedZeroIsKept) {
    const std::u16string units(u"a\0b", 3);
    // The length comes from the prefix, so the inner zero unit does not cut the text short.
    Bstr text{std::u16string_view(units)};
    EXPECT_EQ(bstrLength(text.get()), 3u);
    EXPECT_EQ(prefixOf(text.get()), 6u);
    EXPECT_EQ(bstrView(text.get()), units);
    EXPECT_EQ(text.utf8(), std::string("a\0b", 3));

    Bstr fromUtf8(std::string_view("x\0y", 3));
    EXPECT_EQ(bstrLength(fromUtf8.get()), 3u);
}

TEST(BstrTest, OwnerMovesReleasesAndResets) {
    Bstr first("one");
    BSTR held = first.get();
    Bstr second(std::move(first));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), held);

    Bstr third("three");
    third = std::move(second);
    EXPECT_EQ(third.get(), held);
    EXPECT_EQ(third.utf8(), "one");

    BSTR released = third.release();
    EXPECT_EQ(released, held);
    EXPECT_EQ(third.get(), nullptr);
    third.reset(released);
    EXPECT_EQ(third.utf8(), "one");

    // out() frees whatever was held before handing back the slot, so filling it cannot leak the
    // old text.
    BSTR* slot = third.out();
    EXPECT_EQ(*slot, nullptr);
    *slot = allocBstr("filled");
    EXPECT_EQ(third.utf8(), "filled");
}

}  // namespace
}  // namespace platform
