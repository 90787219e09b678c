/*
 * Decodes menu and accelerator payloads. decodeMenu skips the header and lets readItems walk one
 * level at a time, recursing into each pop-up's items before reading the next sibling, as they
 * follow the pop-up in the bytes. decodeAccelerators reads fixed 8-byte records until one carries
 * kAccelLast or the bytes end.
 */
#include "platform/resources/byte_reader.h"
#include "platform/resources/formats.h"
#include "platform/resources/payloads.h"
#include "platform/strings/text.h"

namespace platform::resources {
namespace {

// Deeper nesting than any menu needs; bounds the recursion on damaged bytes.
constexpr int kMaxDepth = 16;

// Fails on cut-short bytes or nesting deeper than kMaxDepth; the level ends with the item carrying
// kMenuEnd.
bool readItems(ByteReader& reader, std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        uint16_t flags = reader.u16();
        MenuItem item;
        // The end marker is removed from the stored flags.
        item.flags = flags & ~format::kMenuEnd;
        if (!(flags & kMenuPopup)) item.id = reader.u16();
        item.text = toUtf8(reader.utf16z());
        if (!reader.ok()) return false;
        if ((flags & kMenuPopup) && !readItems(reader, item.children, depth + 1)) return false;
        items.push_back(std::move(item));
        if (flags & format::kMenuEnd) return true;
    }
}

}  // namespace

std::optional<std::vector<MenuItem>> decodeMenu(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    uint16_t version = reader.u16();
    uint16_t headerSize = reader.u16();
    // A header length beyond the bytes fails the reader and so gives nullopt.
    reader.skip(headerSize);
    if (!reader.ok() || version != 0) return std::nullopt;
    std::vector<MenuItem> items;
    if (!readItems(reader, items, 0)) return std::nullopt;
    return items;
}

std::optional<std::vector<Accelerator>> decodeAccelerators(std::span<const uint8_t> bytes) {
    // Every record is 8 bytes; empty bytes give an empty table, and without kAccelLast the loop
    // stops at the end.
    if (bytes.size() % 8 != 0) return std::nullopt;
    ByteReader reader(bytes);
    std::vector<Accelerator> table;
    while (reader.remaining() > 0) {
        uint16_t flags = reader.u16();
        Accelerator accelerator;
        accelerator.flags = static_cast<uint8_t>(flags & ~format::kAccelLast);
        accelerator.key = reader.u16();
        accelerator.command = reader.u16();
        reader.skip(2);
        table.push_back(accelerator);
        if (flags & format::kAccelLast) break;
    }
    return table;
}

}  // namespace platform::resources
