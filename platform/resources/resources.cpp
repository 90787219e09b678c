/*
 * Every public lookup builds a ResourceTable for the library with ResourceTable::of and returns
 * that table's answer unchanged. No state is kept between calls. A library without a table, a
 * missing entry and a payload that fails to decode therefore all reach the caller in the form
 * ResourceTable gives them: nullopt, false or an empty list.
 */
#include "platform/resources/resources.h"

#include "platform/resources/resource_table.h"

namespace platform::resources {

std::string ResourceId::describe() const {
    // A number prints bare and a name prints in double quotes, so the number 242 and a name "242"
    // stay apart in listings such as "2 242 64" and "2 \"FIELDS\" 56".
    if (auto* number = std::get_if<uint16_t>(&value)) return std::to_string(*number);
    return "\"" + std::get<std::string>(value) + "\"";
}

std::vector<ResourceInfo> listResources(const Library& library) {
    return ResourceTable::of(library).list();
}

std::optional<std::span<const uint8_t>> findResource(const Library& library, Type type,
                                                     const ResourceId& id) {
    return ResourceTable::of(library).find(type, id);
}

// `text` is filled only through ResourceTable::loadString; the tests expect it untouched whenever
// false comes back.
bool loadString(const Library& library, uint32_t id, std::string& text) {
    return ResourceTable::of(library).loadString(id, text);
}

std::optional<size_t> stringBlockSize(const Library& library, uint32_t id) {
    return ResourceTable::of(library).stringBlockSize(id);
}

std::optional<Bitmap> loadBitmap(const Library& library, const ResourceId& id) {
    return ResourceTable::of(library).loadBitmap(id);
}

std::optional<Bitmap> loadIcon(const Library& library, const ResourceId& id, int size) {
    return ResourceTable::of(library).loadIcon(id, size);
}

std::optional<std::vector<MenuItem>> loadMenu(const Library& library, const ResourceId& id) {
    return ResourceTable::of(library).loadMenu(id);
}

std::optional<std::vector<Accelerator>> loadAccelerators(const Library& library,
                                                         const ResourceId& id) {
    return ResourceTable::of(library).loadAccelerators(id);
}

std::optional<DialogTemplate> loadDialog(const Library& library, const ResourceId& id) {
    return ResourceTable::of(library).loadDialog(id);
}

}  // namespace platform::resources
