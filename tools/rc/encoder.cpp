/*
 * Encodes menus, accelerator tables, dialogs and string tables into the layouts of
 * platform/resources/formats.h, each into a fresh ByteWriter whose bytes become the payload. Menus
 * recurse through popup children. Dialogs are a header followed by 4-byte-aligned control records.
 * Strings are first grouped by id into blocks, and each block becomes one String entry.
 */
#include "tools/rc/encoder.h"

#include <array>
#include <map>

#include "platform/resources/formats.h"
#include "tools/rc/byte_writer.h"

// g++ 12 at -O2 warns that moving a ResourceId holding a number may read the string
// alternative's length (a known false positive with std::variant and std::string).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace rc {
namespace {

namespace format = platform::resources::format;
using platform::resources::Type;

void menuItems(ByteWriter& out, const std::vector<MenuEntry>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuEntry& item = items[i];
        bool popup = item.flags & platform::resources::kMenuPopup;
        // Only the last item of each level carries kMenuEnd, which marks where that level's list
        // stops; popups have no id and are followed directly by their children.
        out.u16(item.flags | (i + 1 == items.size() ? format::kMenuEnd : 0));
        if (!popup) out.u16(item.id);
        out.utf16z(item.text);
        if (popup) menuItems(out, item.children);
    }
}

// A value is written either as the ordinal mark followed by a 16-bit number, or as a terminated
// UTF-16 name.
void nameOrOrdinal(ByteWriter& out, const NameOrOrdinal& value) {
    if (value.ordinal) {
        out.u16(format::kOrdinalMark);
        out.u16(*value.ordinal);
    } else {
        out.utf16z(value.name);  // an empty name is the single terminator
    }
}

struct StringBlock {
    std::array<std::string, format::kStringsPerBlock> texts;
    Location where;
};

}  // namespace

std::vector<TableEntry> encodeStringBlocks(const std::vector<StringDefinition>& strings) {
    std::map<uint16_t, StringBlock> blocks;
    for (const auto& string : strings) {
        // Block numbers start at 1. With 16 strings per block, id 35 goes to block 3, slot 3.
        auto block = static_cast<uint16_t>(string.id / format::kStringsPerBlock + 1);
        auto [found, added] = blocks.try_emplace(block);
        // A block's location is that of the first string that lands in it; a later string with the
        // same id overwrites the earlier text.
        if (added) found->second.where = string.where;
        found->second.texts[string.id % format::kStringsPerBlock] = string.text;
    }
    std::vector<TableEntry> entries;
    for (const auto& [number, block] : blocks) {
        ByteWriter out;
        // Every slot is written, with an empty one as a count of 0. Each slot is a UTF-16 unit
        // count followed by the units, with no terminator.
        for (const auto& text : block.texts) {
            std::u16string units = platform::toUtf16(text);
            out.u16(static_cast<uint16_t>(units.size()));
            out.utf16(units);
        }
        entries.push_back({Type::String, ResourceId(number), out.take(), block.where});
    }
    return entries;
}

std::vector<uint8_t> encodeMenu(const MenuDefinition& menu) {
    ByteWriter out;
    out.u16(0);  // version
    out.u16(0);  // header size
    menuItems(out, menu.items);
    return out.take();
}

std::vector<uint8_t> encodeAccelerators(const AcceleratorDefinition& table) {
    ByteWriter out;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const AcceleratorEntry& entry = table.entries[i];
        // Each entry is 8 bytes: flags, key, command and zero padding; only the last entry carries
        // kAccelLast.
        out.u16(entry.flags | (i + 1 == table.entries.size() ? format::kAccelLast : 0));
        out.u16(entry.key);
        out.u16(entry.command);
        out.u16(0);
    }
    return out.take();
}

std::vector<uint8_t> encodeDialog(const DialogDefinition& dialog) {
    ByteWriter out;
    out.u16(1);
    out.u16(format::kDialogSignature);
    out.u32(dialog.helpId);
    out.u32(dialog.exStyle);
    out.u32(dialog.style);
    out.u16(static_cast<uint16_t>(dialog.controls.size()));
    out.i16(dialog.x), out.i16(dialog.y), out.i16(dialog.cx), out.i16(dialog.cy);
    nameOrOrdinal(out, dialog.menu);
    nameOrOrdinal(out, dialog.className);
    out.utf16z(dialog.caption);
    if (dialog.style & format::kDialogSetFont) {
        out.u16(dialog.fontSize);
        out.u16(dialog.fontWeight);
        out.u8(dialog.fontItalic);
        out.u8(dialog.fontCharset);
        out.utf16z(dialog.fontFace);
    }
    for (const auto& control : dialog.controls) {
        // Each control record starts on a 4-byte boundary of the payload, so zero padding may
        // follow the header or the previous record.
        out.align(4);
        out.u32(control.helpId);
        out.u32(control.exStyle);
        out.u32(control.style);
        out.i16(control.x), out.i16(control.y), out.i16(control.cx), out.i16(control.cy);
        out.u32(control.id);
        nameOrOrdinal(out, control.className);
        nameOrOrdinal(out, control.text);
        out.u16(0);  // no creation data
    }
    return out.take();
}

}  // namespace rc
