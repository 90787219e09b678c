#include "tools/rc/table_writer.h"

#include <algorithm>
#include <cstdint>

#include "platform/resources/formats.h"
#include "platform/strings/text.h"
#include "tools/rc/byte_writer.h"

namespace rc {
namespace {

namespace format = platform::resources::format;
using platform::resources::Type;

bool sameId(const ResourceId& a, const ResourceId& b) {
    if (a.value.index() != b.value.index()) return false;
    if (auto* number = std::get_if<uint16_t>(&a.value)) {
        return *number == std::get<uint16_t>(b.value);
    }
    return platform::equalsNoCase(std::get<std::string>(a.value), std::get<std::string>(b.value));
}

bool before(const TableEntry& a, const TableEntry& b) {
    if (a.type != b.type) return a.type < b.type;
    if (a.id.value.index() != b.id.value.index()) return a.id.value.index() < b.id.value.index();
    if (auto* number = std::get_if<uint16_t>(&a.id.value)) {
        return *number < std::get<uint16_t>(b.id.value);
    }
    return platform::compareNoCase(std::get<std::string>(a.id.value),
                                   std::get<std::string>(b.id.value)) < 0;
}

// Escapes text for a string of the assembler.
std::string assemblerString(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::string kindName(Type type) {
    switch (type) {
        case Type::Bitmap:
            return "BITMAP";
        case Type::Icon:
            return "ICON_IMAGE";
        case Type::Menu:
            return "MENU";
        case Type::Dialog:
            return "DIALOG";
        case Type::String:
            return "STRING";
        case Type::Accelerator:
            return "ACCELERATORS";
        case Type::GroupIcon:
            return "ICON";
    }
    return "TYPE_" + std::to_string(static_cast<int>(type));
}

bool writeTable(std::vector<TableEntry> entries, const SourceFiles& files,
                std::vector<uint8_t>& table, Failure& failure) {
    std::stable_sort(entries.begin(), entries.end(), before);
    for (size_t i = 1; i < entries.size(); ++i) {
        const TableEntry& first = entries[i - 1];
        const TableEntry& second = entries[i];
        if (first.type != second.type || !sameId(first.id, second.id)) continue;
        failure = {second.where, kindName(second.type) + " " + second.id.describe() +
                                     " is defined twice (first at " + files.name(first.where.file) +
                                     ":" + std::to_string(first.where.line) + ")"};
        return false;
    }
    ByteWriter out;
    for (char c : format::kMagic) out.u8(static_cast<uint8_t>(c));
    out.u16(format::kVersion);
    out.u16(0);
    out.u32(static_cast<uint32_t>(entries.size()));
    out.u32(0);
    size_t entriesAt = out.size();
    for (size_t i = 0; i < entries.size() * format::kEntrySize; ++i) out.u8(0);
    std::vector<std::pair<uint32_t, uint32_t>> names(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (auto* name = std::get_if<std::string>(&entries[i].id.value)) {
            names[i] = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(name->size())};
            for (char c : *name) out.u8(static_cast<uint8_t>(c));
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        out.align(4);
        size_t entry = entriesAt + i * format::kEntrySize;
        auto* number = std::get_if<uint16_t>(&entries[i].id.value);
        out.patchU32(
            entry, static_cast<uint32_t>(entries[i].type) | (number ? uint32_t{*number} << 16 : 0));
        out.patchU32(entry + 4, names[i].first);
        out.patchU32(entry + 8, names[i].second);
        out.patchU32(entry + 12, static_cast<uint32_t>(out.size()));
        out.patchU32(entry + 16, static_cast<uint32_t>(entries[i].data.size()));
        out.append(entries[i].data);
    }
    if (out.size() > UINT32_MAX) {
        failure = {entries.back().where, "the resources exceed the table's 4 GB"};
        return false;
    }
    table = out.take();
    return true;
}

std::string embeddingSource(const std::string& tablePath, uint64_t size,
                            const std::string& scriptPath) {
    // A raw string keeps the assembler text as it is; only the path needs escaping.
    return "// Made by dashport-rc from " + scriptPath +
           "; do not edit.\n"
           "#include <cstdint>\n\n"
           "__asm__(R\"DASHPORT_RC(\n"
           "    .pushsection .rodata.DashportResources, \"a\", @progbits\n"
           "    .globl DashportResources\n"
           "    .type DashportResources, @object\n"
           "    .balign 16\n"
           "DashportResources:\n"
           "    .incbin \"" +
           assemblerString(tablePath) +
           "\"\n"
           "    .size DashportResources, . - DashportResources\n"
           "    .popsection\n"
           ")DASHPORT_RC\");\n\n"
           "extern \"C\" const uint64_t DashportResourcesSize = " +
           std::to_string(size) + ";\n";
}

}  // namespace rc
