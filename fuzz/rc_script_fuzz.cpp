// Compiles arbitrary text as a resource script, with "in.h" as a header it may include and
// "a.bmp" as a picture it may name. Whatever compiles must read back as the script wrote it:
// every resource of the table decodes, and the texts, menus, accelerators and dialogs that the
// platform reads are those the script defines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/resources/payloads.h"
#include "platform/resources/resource_table.h"
#include "platform/strings/text.h"
#include "tools/rc/compiler.h"
#include "tools/rc/parser.h"
#include "tools/rc/preprocessor.h"

namespace {

namespace res = platform::resources;

// A 1 x 1 picture, 24 bits.
const std::string kPicture(
    "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0",
    58);

// Aborting is how the fuzzer reports a broken property, and every check below goes through here.
void check(bool holds) {
    if (!holds) std::abort();
}

bool decodes(res::Type type, std::span<const uint8_t> data) {
    switch (type) {
        case res::Type::Bitmap:
            return res::decodeDib(data).has_value();
        case res::Type::Icon:
            return res::decodeIconImage(data).has_value();
        case res::Type::GroupIcon:
            return res::decodeGroupIcon(data).has_value();
        case res::Type::Menu:
            return res::decodeMenu(data).has_value();
        case res::Type::Dialog:
            return res::decodeDialog(data).has_value();
        case res::Type::Accelerator:
            return res::decodeAccelerators(data).has_value();
        case res::Type::String:
            // A string block holds 16 slots, as the id % 16 lookup in the test body shows; asking
            // for slot 15, the last one, tests the block's payload.
            return res::stringInBlock(data, 15).has_value();
    }
    // Reached only for a type value that none of the cases names.
    return false;
}

// A name or number as the dialog reader gives it back: numbers as "#n".
std::string readBack(const rc::NameOrOrdinal& value) {
    // For example, ordinal 5 reads back as "#5", and a named value comes back unchanged.
    return value.ordinal ? "#" + std::to_string(*value.ordinal) : value.name;
}

void sameMenu(const std::vector<rc::MenuEntry>& written, const std::vector<res::MenuItem>& read) {
    // Sizes are compared first, so the indexed reads of both lists stay in range, and submenus are
    // compared the same way by recursion.
    check(written.size() == read.size());
    for (size_t i = 0; i < written.size(); ++i) {
        check(written[i].text == read[i].text);
        check(written[i].id == read[i].id);
        check(written[i].flags == read[i].flags);
        sameMenu(written[i].children, read[i].children);
    }
}

void sameAccelerators(const rc::AcceleratorDefinition& written,
                      const std::vector<res::Accelerator>& read) {
    // Compares the counts first, then each entry's flags, key and command in written order.
    check(written.entries.size() == read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        check(written.entries[i].flags == read[i].flags);
        check(written.entries[i].key == read[i].key);
        check(written.entries[i].command == read[i].command);
    }
}

void sameDialog(const rc::DialogDefinition& written, const res::DialogTemplate& read) {
    check(written.style == read.style && written.exStyle == read.exStyle);
    check(written.caption == read.caption);
    check(written.fontFace == read.fontFace);
    check(written.controls.size() == read.controls.size());
    for (size_t i = 0; i < read.controls.size(); ++i) {
        const rc::ControlDefinition& control = written.controls[i];
        check(readBack(control.text) == read.controls[i].text);
        // Only class names written as names are compared; a class given as a number is not checked
        // against the read text.
        if (!control.className.ordinal) check(control.className.name == read.controls[i].className);
        // The read id holds 16 bits, so the written id is cut to match: 65537 compares as 1.
        check(static_cast<uint16_t>(control.id) == read.controls[i].id);
        check(control.style == read.controls[i].style);
    }
}

std::span<const uint8_t> payload(const res::ResourceTable& table, res::Type type,
                                 const res::ResourceId& id) {
    // Any resource the script defines must be in the compiled table under the same name.
    auto data = table.find(type, id);
    check(data.has_value());
    return *data;
}

void sameResource(const rc::ResourceDefinition& written, const res::ResourceTable& table) {
    auto find = [&](res::Type type) { return payload(table, type, written.name); };
    // Only menus, accelerators and dialogs are compared in detail; other resource bodies pass
    // unchecked here.
    if (auto* menu = std::get_if<rc::MenuDefinition>(&written.body)) {
        auto read = res::decodeMenu(find(res::Type::Menu));
        check(read.has_value());
        sameMenu(menu->items, *read);
    } else if (auto* accelerators = std::get_if<rc::AcceleratorDefinition>(&written.body)) {
        auto read = res::decodeAccelerators(find(res::Type::Accelerator));
        check(read.has_value());
        sameAccelerators(*accelerators, *read);
    } else if (auto* dialog = std::get_if<rc::DialogDefinition>(&written.body)) {
        auto read = res::decodeDialog(find(res::Type::Dialog));
        check(read.has_value());
        sameDialog(*dialog, *read);
    }
}

// The script as the compiler's parser reads it.
bool parse(const std::string& text, const rc::FileReader& reader, rc::Script& script) {
    // A second parse, with its own preprocessor and source list, gives the script's definitions
    // that the compiled table is checked against.
    rc::SourceFiles files;
    rc::Preprocessor preprocessor(files, reader, {});
    preprocessor.begin("fuzz.rc", text);
    rc::Parser parser(preprocessor, files);
    return parser.parse(script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Only "in.h" and "a.bmp" can be opened; any other include or picture fails with "not found".
    rc::FileReader reader = [](const std::string& path, std::string& content, std::string& error) {
        if (path == "in.h") {
            content = "#define ID 7\n#define NAME \"n\"\n";
            return true;
        }
        if (path == "a.bmp") {
            content = kPicture;
            return true;
        }
        error = "not found";
        return false;
    };
    rc::Compilation compilation;
    rc::Diagnostic error;
    // Text that does not compile is a valid outcome, and only compiled output is checked.
    if (!rc::compileText("fuzz.rc", text, {}, reader, compilation, error)) return 0;
    auto table = res::ResourceTable::fromBytes(compilation.table);
    check(table.has_value());
    for (const auto& info : table->list()) {
        // Every listed resource must be found and must decode with the reader for its type.
        auto payload = table->find(info.type, info.id);
        check(payload && decodes(info.type, *payload));
    }
    rc::Script script;
    // Text the compiler accepted must also parse.
    check(parse(text, reader, script));
    for (const auto& string : script.strings) {
        // String ids sit 16 to a block, with blocks numbered from 1: id 35 is in block 35 / 16 + 1
        // = 3, at slot 35 % 16 = 3.
        const auto block = res::ResourceId(static_cast<uint16_t>(string.id / 16 + 1));
        auto read = res::stringInBlock(payload(*table, res::Type::String, block), string.id % 16);
        // The read string is UTF-16, so the script's text is converted before comparing.
        check(read == platform::toUtf16(string.text));
    }
    for (const auto& resource : script.resources) sameResource(resource, *table);
    return 0;
}
