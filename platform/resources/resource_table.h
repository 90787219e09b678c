#pragma once
// A resource table in memory, as dashport-rc writes it (layout in formats.h). The functions of
// resources.h read the table a library exports through this view; tests and dashport-rc use it
// on bytes directly. Damaged entries read as missing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/system/library.h"

namespace platform::resources {

class ResourceTable {
public:
    ResourceTable() = default;  // holds nothing

    // The table `library` exports; an empty one when it exports none or a damaged header.
    static ResourceTable of(const Library& library);
    // nullopt when the header is not a table's or its entries lie outside the bytes.
    static std::optional<ResourceTable> fromBytes(std::span<const uint8_t> bytes);

    std::vector<ResourceInfo> list() const;
    std::optional<std::span<const uint8_t>> find(Type type, const ResourceId& id) const;

    bool loadString(uint32_t id, std::string& text) const;
    std::optional<size_t> stringBlockSize(uint32_t id) const;
    std::optional<Bitmap> loadBitmap(const ResourceId& id) const;
    std::optional<Bitmap> loadIcon(const ResourceId& id, int size) const;
    std::optional<std::vector<MenuItem>> loadMenu(const ResourceId& id) const;
    std::optional<std::vector<Accelerator>> loadAccelerators(const ResourceId& id) const;
    std::optional<DialogTemplate> loadDialog(const ResourceId& id) const;

private:
    struct Entry {
        Type type;
        ResourceId id;
        std::span<const uint8_t> data;
    };
    std::optional<Entry> entry(uint32_t index) const;

    std::span<const uint8_t> bytes_;
    uint32_t count_ = 0;
};

}  // namespace platform::resources
