// Parses arbitrary text as a hive file. Whatever parses must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::registry;
    constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Hive hive;
    RegFileError error;
    if (!parseRegFile(text, kRoot, hive, error)) return 0;
    std::string written = formatRegFile(hive, kRoot);
    Hive again;
    if (!parseRegFile(written, kRoot, again, error)) std::abort();
    if (formatRegFile(again, kRoot) != written) std::abort();
    return 0;
}
