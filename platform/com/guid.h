#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

namespace platform {

// Accepts "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces optional, hex digits in any case.
std::optional<GUID> parseGuid(std::string_view text);
// Upper-case with braces, as the registry writes class ids.
std::string formatGuid(const GUID& guid);

// A GUID from a literal known to be valid, for identifier tables.
constexpr GUID makeGuid(uint32_t d1, uint16_t d2, uint16_t d3, std::array<uint8_t, 8> d4) {
    return GUID{d1, d2, d3, d4};
}

}  // namespace platform
