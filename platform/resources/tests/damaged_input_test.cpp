// Damaged tables and payloads read as missing, never out of bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources/formats.h"
#include "platform/resources/payloads.h"
#include "platform/resources/resource_table.h"
#include "platform/system/library.h"

namespace platform::resources {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first, as the table and DIB formats store numbers.
void put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
// The low half goes first, so put32(out, 0x11223344) appends 44 33 22 11.
void put32(Bytes& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A table of one numbered entry whose data lies at `dataOffset` (normally right after it).
Bytes table(uint32_t count, uint32_t dataOffset, uint32_t dataSize, Bytes data) {
    // The header is 16 bytes (magic, version, a zero word, count, a zero dword) and each entry is
    // 20 (type, number, two zero dwords, offset, size), so one entry's data starts at byte 36.
    Bytes out(format::kMagic, format::kMagic + 4);
    put16(out, format::kVersion);
    put16(out, 0);
    put32(out, count);
    put32(out, 0);
    put16(out, static_cast<uint16_t>(Type::String));
    put16(out, 1);  // block 1: ids 0 to 15
    put32(out, 0);
    put32(out, 0);
    put32(out, dataOffset);
    put32(out, dataSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// String block 1 with "hi" as string 0.
Bytes blockWithHi() {
    // One length of 2, two units, then 15 zero lengths: 2 + 4 + 30 = 36 bytes, the dataSize the
    // tests pass.
    Bytes block;
    put16(block, 2);
    put16(block, 'h');
    put16(block, 'i');
    for (int i = 1; i < 16; ++i) put16(block, 0);
    return block;
}

TEST(DamagedTable, HeadersThatAreNotATable) {
    // Offset 36 plus size 36 ends exactly at the table's last byte, 72.
    Bytes good = table(1, 36, 36, blockWithHi());
    ASSERT_TRUE(ResourceTable::fromBytes(good));
    std::string text;
    EXPECT_TRUE(ResourceTable::fromBytes(good)->loadString(0, text));
    EXPECT_EQ(text, "hi");

    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes badVersion = good;
    // Byte 4 is the low byte of the version; the test relies on 2 differing from format::kVersion.
    badVersion[4] = 2;
    Bytes tooManyEntries =
        table(4, 36, 36, blockWithHi());  // 4 entries need 96 bytes, there are 72
    // 0xFFFFFFFF entries of 20 bytes each overflow a 32-bit product, so the table must be refused
    // without that sum wrapping into an accepted size.
    Bytes hugeCount = table(0xFFFFFFFF, 36, 36, blockWithHi());
    // The empty input and the 15-byte input both fall short of the 16-byte header.
    for (const Bytes& bytes : {Bytes{}, Bytes(good.begin(), good.begin() + 15), badMagic,
                               badVersion, tooManyEntries, hugeCount}) {
        EXPECT_FALSE(ResourceTable::fromBytes(bytes));
    }
}

TEST(DamagedTable, EntriesOutsideTheTableAreMissing) {
    // Size 37 ends one byte past 72, offset 37 ends at 73, and 0xFFFFFFF0 + 0x20 wraps a 32-bit
    // sum to 0x10. The header is sound, so the table parses, but its one entry must vanish.
    for (const Bytes& bytes : {table(1, 36, 37, blockWithHi()), table(1, 37, 36, blockWithHi()),
                               table(1, 0xFFFFFFF0, 0x20, blockWithHi())}) {
        auto view = ResourceTable::fromBytes(bytes);
        ASSERT_TRUE(view);
        // The sentinel shows that a failed loadString writes nothing.
        std::string text = "unchanged";
        EXPECT_TRUE(view->list().empty());
        EXPECT_FALSE(view->loadString(0, text));
        EXPECT_EQ(text, "unchanged");
    }
    // A block whose lengths run past its end.
    Bytes shortBlock = blockWithHi();
    // Only the length 2 and 'h' remain, so string 0 claims 4 bytes of text where 2 are left.
    shortBlock.resize(4);
    Bytes bytes = table(1, 36, 4, shortBlock);
    auto view = ResourceTable::fromBytes(bytes);
    ASSERT_TRUE(view);
    std::string text;
    EXPECT_FALSE(view->loadString(0, text));
    // Id 5 has to skip entries 0 to 4, which already lie past the block's end.
    EXPECT_FALSE(view->loadString(5, text));
}

// With its defaults a case is a whole 2×2, 24-bit, uncompressed DIB with a 40-byte header; each
// case changes one field. `error` is the prefix the reported reason must start with.
struct DibCase {
    const char* name;
    uint32_t headerSize = 40;
    int32_t width = 2, height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colors = 0;
    int pixelBytesMissing = 0;
    uint8_t pixelByte = 0;
    const char* error = "";
};

// Writes the header fields in order (size, width, height, one plane, bit count, compression, three
// zero fields, colours used, a zero field), pads to headerSize, then adds `colors` table entries
// of 0x11 bytes and the pixel rows.
Bytes makeDib(const DibCase& c) {
    Bytes out;
    put32(out, c.headerSize);
    put32(out, static_cast<uint32_t>(c.width));
    put32(out, static_cast<uint32_t>(c.height));
    put16(out, 1);
    put16(out, c.bitCount);
    put32(out, c.compression);
    for (int i = 0; i < 3; ++i) put32(out, 0);
    put32(out, c.colors);
    put32(out, 0);
    out.resize(std::max<size_t>(out.size(), c.headerSize), 0);
    out.resize(out.size() + 4 * c.colors, 0x11);
    // Rows are padded to 32 bits: 2 pixels × 24 bits = 48 bits, so (48 + 31) / 32 * 4 = 8 bytes,
    // and 2 rows need 16.
    int64_t stride = (int64_t{std::abs(c.width)} * c.bitCount + 31) / 32 * 4;
    // The cap keeps huge pictures small, so the 20000×20000 case also has short data. Its expected
    // "picture too large" thus requires the size checks to come before the length check.
    int64_t pixels = std::min<int64_t>(stride * std::abs(c.height), 4096) - c.pixelBytesMissing;
    out.resize(out.size() + static_cast<size_t>(pixels), c.pixelByte);
    return out;
}

TEST(DamagedDib, RefusedWithAReason) {
    const DibCase cases[] = {
        {.name = "core header", .headerSize = 12, .error = "not a DIB with a known header size"},
        {.name = "no width", .width = 0, .error = "bad picture size"},
        {.name = "no height", .height = 0, .error = "bad picture size"},
        {.name = "too wide", .width = 40000, .error = "bad picture size"},
        {.name = "too many pixels", .width = 20000, .height = 20000, .error = "picture too large"},
        {.name = "bit count", .bitCount = 7, .error = "unsupported bit count"},
        {.name = "run-length",
         .bitCount = 8,
         .compression = 1,
         .error = "compressed bitmaps are not supported"},
        {.name = "table too large",
         .bitCount = 1,
         .colors = 3,
         .error = "colour table larger than the bit count allows"},
        {.name = "index outside the table",
         .bitCount = 8,
         .colors = 2,
         .pixelByte = 5,
         .error = "colour index outside the table"},
        {.name = "short pixels", .pixelBytesMissing = 1, .error = "pixel data is cut short"},
    };
    // Cases in order: "table too large" gives a 1-bit picture 3 colours where 1 bit allows 2.
    // "index outside the table" fills every pixel byte with 5 against a 2-colour table.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decodeDib(makeDib(c), &error), std::nullopt) << c.name;
        // rfind at position 0 returns 0 only when `error` starts with the expected reason.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
    std::string error;
    // The default case must decode, so each refusal above comes from its one changed field.
    EXPECT_TRUE(decodeDib(makeDib({.name = "whole"}), &error)) << error;
}

// Every payload of the fixture library, cut short anywhere, reads as missing.
TEST(DamagedPayloads, CutShortAnywhere) {
    // The fixture library is found under this build directory; without the variable the test fails
    // instead of skipping.
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    Library library =
        Library::load((std::filesystem::path(build) / "lib" / "fixture_resources.so").string());
    ASSERT_TRUE(library.isLoaded());
    ResourceTable resources = ResourceTable::of(library);
    auto menu = *resources.find(Type::Menu, 128);
    auto dialog = *resources.find(Type::Dialog, 100);
    // Block 1 holds ids 0 to 15, and string 15 is its last entry, so reading it walks every length
    // in the block.
    auto block = *resources.find(Type::String, 1);
    auto icon = *resources.find(Type::Icon, 1);
    auto group = *resources.find(Type::GroupIcon, 128);
    auto bitmap = *resources.find(Type::Bitmap, 242);
    // Every whole payload decodes first, so each failure below can only come from the truncation.
    ASSERT_TRUE(decodeMenu(menu) && decodeDialog(dialog) && stringInBlock(block, 15) &&
                decodeIconImage(icon) && decodeGroupIcon(group) && decodeDib(bitmap));
    // Every prefix from empty up to one byte short is tried.
    for (size_t size = 0; size < menu.size(); ++size) {
        EXPECT_FALSE(decodeMenu(menu.first(size))) << size;
    }
    for (size_t size = 0; size < dialog.size(); ++size) {
        EXPECT_FALSE(decodeDialog(dialog.first(size))) << size;
    }
    for (size_t size = 0; size < block.size(); ++size) {
        EXPECT_FALSE(stringInBlock(block.first(size), 15)) << size;
    }
    for (size_t size = 0; size < icon.size(); ++size) {
        EXPECT_FALSE(decodeIconImage(icon.first(size))) << size;
    }
    for (size_t size = 0; size < group.size(); ++size) {
        EXPECT_FALSE(decodeGroupIcon(group.first(size))) << size;
    }
    for (size_t size = 0; size < bitmap.size(); ++size) {
        EXPECT_FALSE(decodeDib(bitmap.first(size))) << size;
    }
    auto accelerators = *resources.find(Type::Accelerator, 128);
    // Accelerator tables are checked only with their last byte removed.
    EXPECT_FALSE(decodeAccelerators(accelerators.first(accelerators.size() - 1)));
}

}  // namespace
}  // namespace platform::resources
