#pragma once
// Payloads in the Windows resource formats (see platform/resources/formats.h).

#include <cstdint>
#include <vector>

#include "platform/resources/resources.h"
#include "tools/rc/script.h"

namespace rc {

struct TableEntry {
    platform::resources::Type type;
    ResourceId id;
    std::vector<uint8_t> data;
    Location where;
};

// One entry per block of 16 ids that holds a string.
std::vector<TableEntry> encodeStringBlocks(const std::vector<StringDefinition>& strings);
std::vector<uint8_t> encodeMenu(const MenuDefinition& menu);
std::vector<uint8_t> encodeAccelerators(const AcceleratorDefinition& table);
std::vector<uint8_t> encodeDialog(const DialogDefinition& dialog);

}  // namespace rc
