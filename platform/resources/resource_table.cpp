/*
 * ResourceTable is a view over the table's bytes that keeps only the span and the entry count.
 * fromBytes checks the header and that the entry array fits, and `of` finds the same bytes through
 * a library's exported symbols. Entries are decoded again on each call to entry, and list and find
 * scan them in order. Each load method finds a payload by type and id, then hands it to a decoder
 * of payloads.h.
 */
#include "platform/resources/resource_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/resources/byte_reader.h"
#include "platform/resources/formats.h"
#include "platform/resources/payloads.h"
#include "platform/strings/text.h"

namespace platform::resources {
namespace {

// A number never equals a name; names are compared without regard to case.
bool sameId(const ResourceId& a, const ResourceId& b) {
    if (a.value.index() != b.value.index()) return false;
    if (auto* number = std::get_if<uint16_t>(&a.value)) {
        return *number == std::get<uint16_t>(b.value);
    }
    return equalsNoCase(std::get<std::string>(a.value), std::get<std::string>(b.value));
}

// Comparing size with total - offset avoids the overflow of offset + size.
bool inside(uint64_t offset, uint64_t size, size_t total) {
    return offset <= total && size <= total - offset;
}

// Block n holds the ids (n - 1) * 16 to n * 16 - 1; blocks are numbered by 16-bit ids too.
std::optional<uint16_t> stringBlockOf(uint32_t id) {
    // Id 35 lies in block 3 at index 35 % 16 = 3; id 0 lies in block 1.
    uint32_t block = id / format::kStringsPerBlock + 1;
    // Ids from 1048560 up would need a block number above 0xFFFF.
    if (block > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(block);
}

// The image of a group whose width is nearest to `size`; among equals the larger one (it
// scales down better), then the deeper one.
const GroupIconEntry* bestImage(const std::vector<GroupIconEntry>& images, int size) {
    // For size 24 among widths 16, 32 and 48, 16 and 32 tie at distance 8 and 32 wins as the
    // larger; an empty list gives nullptr, and on a full tie the earlier image stays.
    const GroupIconEntry* best = nullptr;
    auto better = [size](const GroupIconEntry& a, const GroupIconEntry& b) {
        int da = std::abs(a.width - size), db = std::abs(b.width - size);
        if (da != db) return da < db;
        if (a.width != b.width) return a.width > b.width;
        return a.bitCount > b.bitCount;
    };
    for (const auto& image : images) {
        if (!best || better(image, *best)) best = &image;
    }
    return best;
}

}  // namespace

ResourceTable ResourceTable::of(const Library& library) {
    // Both symbols must be present; the size symbol is read as a uint64_t holding the table's
    // length.
    auto* data = static_cast<const uint8_t*>(library.symbol(format::kDataSymbol));
    auto* size = static_cast<const uint64_t*>(library.symbol(format::kSizeSymbol));
    if (!data || !size) return {};
    // A damaged header gives an empty table instead of nullopt.
    return fromBytes({data, static_cast<size_t>(*size)}).value_or(ResourceTable{});
}

std::optional<ResourceTable> ResourceTable::fromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < format::kHeaderSize) return std::nullopt;
    if (std::memcmp(bytes.data(), format::kMagic, sizeof format::kMagic) != 0) return std::nullopt;
    // Reading starts right after the four magic bytes, at the version.
    ByteReader reader(bytes, sizeof format::kMagic);
    if (reader.u16() != format::kVersion) return std::nullopt;
    reader.skip(2);
    uint32_t count = reader.u32();
    // The product is taken in 64 bits, so any 32-bit count is checked without overflow.
    if (!inside(format::kHeaderSize, uint64_t{count} * format::kEntrySize, bytes.size())) {
        return std::nullopt;
    }
    ResourceTable table;
    table.bytes_ = bytes;
    table.count_ = count;
    return table;
}

std::optional<ResourceTable::Entry> ResourceTable::entry(uint32_t index) const {
    // fromBytes made sure the entry array fits, so indexes below count_ read whole entries.
    ByteReader reader(bytes_, format::kHeaderSize + size_t{index} * format::kEntrySize);
    auto type = static_cast<Type>(reader.u16());
    uint16_t number = reader.u16();
    uint32_t nameOffset = reader.u32(), nameSize = reader.u32();
    uint32_t dataOffset = reader.u32(), dataSize = reader.u32();
    // Data outside the table makes the entry read as missing.
    if (!reader.ok() || !inside(dataOffset, dataSize, bytes_.size())) return std::nullopt;
    auto data = bytes_.subspan(dataOffset, dataSize);
    // A numbered entry's name fields are not checked.
    if (nameSize == 0) return Entry{type, ResourceId(number), data};
    if (!inside(nameOffset, nameSize, bytes_.size())) return std::nullopt;
    std::string_view name(reinterpret_cast<const char*>(bytes_.data()) + nameOffset, nameSize);
    return Entry{type, ResourceId(name), data};
}

std::vector<ResourceInfo> ResourceTable::list() const {
    std::vector<ResourceInfo> all;
    for (uint32_t i = 0; i < count_; ++i) {
        // Damaged entries are left out, so the list may hold fewer than count_ items.
        if (auto found = entry(i)) all.push_back({found->type, found->id, found->data.size()});
    }
    return all;
}

std::optional<std::span<const uint8_t>> ResourceTable::find(Type type, const ResourceId& id) const {
    // With duplicate ids, the first matching entry wins.
    for (uint32_t i = 0; i < count_; ++i) {
        auto found = entry(i);
        if (found && found->type == type && sameId(found->id, id)) return found->data;
    }
    return std::nullopt;
}

// False when the block is missing or damaged or the string is empty.
bool ResourceTable::loadString(uint32_t id, std::string& text) const {
    auto block = stringBlockOf(id);
    auto data = block ? find(Type::String, *block) : std::nullopt;
    if (!data) return false;
    auto units = stringInBlock(*data, static_cast<int>(id % format::kStringsPerBlock));
    if (!units || units->empty()) return false;
    // The text ends at the first zero, as a C string loaded into a buffer would.
    text = toUtf8(std::u16string_view(*units).substr(0, units->find(u'\0')));
    return true;
}

// The size of the whole block holding the id, not of the one string.
std::optional<size_t> ResourceTable::stringBlockSize(uint32_t id) const {
    auto block = stringBlockOf(id);
    auto data = block ? find(Type::String, *block) : std::nullopt;
    if (!data) return std::nullopt;
    return data->size();
}

std::optional<Bitmap> ResourceTable::loadBitmap(const ResourceId& id) const {
    auto data = find(Type::Bitmap, id);
    return data ? decodeDib(*data) : std::nullopt;
}

// Three lookups: the group, the image whose width is nearest to `size`, then the icon resource
// that image names; any failing step gives nullopt.
std::optional<Bitmap> ResourceTable::loadIcon(const ResourceId& id, int size) const {
    auto group = find(Type::GroupIcon, id);
    auto images = group ? decodeGroupIcon(*group) : std::nullopt;
    const GroupIconEntry* best = images ? bestImage(*images, size) : nullptr;
    auto image = best ? find(Type::Icon, best->iconNumber) : std::nullopt;
    return image ? decodeIconImage(*image) : std::nullopt;
}

std::optional<std::vector<MenuItem>> ResourceTable::loadMenu(const ResourceId& id) const {
    auto data = find(Type::Menu, id);
    return data ? decodeMenu(*data) : std::nullopt;
}

std::optional<std::vector<Accelerator>> ResourceTable::loadAccelerators(
    const ResourceId& id) const {
    auto data = find(Type::Accelerator, id);
    return data ? decodeAccelerators(*data) : std::nullopt;
}

std::optional<DialogTemplate> ResourceTable::loadDialog(const ResourceId& id) const {
    auto data = find(Type::Dialog, id);
    return data ? decodeDialog(*data) : std::nullopt;
}

}  // namespace platform::resources
