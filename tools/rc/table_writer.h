#pragma once
// The resource table of a library (layout in platform/resources/formats.h), and how it gets
// into the library: a C++ source that embeds the table file with .incbin.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/encoder.h"
#include "tools/rc/token_stream.h"

namespace rc {

// The kind of a table entry as scripts and listings name it ("BITMAP", "ICON", ...).
std::string kindName(platform::resources::Type type);

// Sorts the entries (by kind, numbers before names) and lays out the table. Two entries of the
// same kind and identifier fail, naming both places.
bool writeTable(std::vector<TableEntry> entries, const SourceFiles& files,
                std::vector<uint8_t>& table, Failure& failure);

// The source that exports the table file at `tablePath` (absolute) as "DashportResources"
// with its size as "DashportResourcesSize".
std::string embeddingSource(const std::string& tablePath, uint64_t size,
                            const std::string& scriptPath);

}  // namespace rc
