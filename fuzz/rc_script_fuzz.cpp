// Compiles arbitrary text as a resource script, with "in.h" as a header it may include and
// "a.bmp" as a picture it may name. Whatever compiles must read back: every resource of the
// table decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/resources/payloads.h"
#include "platform/resources/resource_table.h"
#include "tools/rc/compiler.h"

namespace {

// A 1 x 1 picture, 24 bits.
const std::string kPicture(
    "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0",
    58);

bool decodes(platform::resources::Type type, std::span<const uint8_t> data) {
    using namespace platform::resources;
    switch (type) {
        case Type::Bitmap:
            return decodeDib(data).has_value();
        case Type::Icon:
            return decodeIconImage(data).has_value();
        case Type::GroupIcon:
            return decodeGroupIcon(data).has_value();
        case Type::Menu:
            return decodeMenu(data).has_value();
        case Type::Dialog:
            return decodeDialog(data).has_value();
        case Type::Accelerator:
            return decodeAccelerators(data).has_value();
        case Type::String:
            return stringInBlock(data, 15).has_value();
    }
    return false;
}

bool readBack(const std::vector<uint8_t>& bytes) {
    auto table = platform::resources::ResourceTable::fromBytes(bytes);
    if (!table) return false;
    for (const auto& info : table->list()) {
        auto data = table->find(info.type, info.id);
        if (!data || !decodes(info.type, *data)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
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
    if (!rc::compileText("fuzz.rc", std::move(text), {}, reader, compilation, error)) return 0;
    if (!readBack(compilation.table)) std::abort();
    return 0;
}
