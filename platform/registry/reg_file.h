#pragma once
// The ".reg" export format of one hive: the header line, then a "[ROOT\Key\Path]" section per
// key with its value lines (@="default", "Name"="text", "Name"=dword:0000000a,
// "Name"=hex:01,02 and "Name"=hex(n):... for the other types, long hex data continued with a
// trailing "\"). Lines starting with ";" are comments.
//
// Windows writes the text of hex(2) and hex(7) values as UTF-16LE; our strings are UTF-8, so
// hex(n) data is exactly the bytes the value holds.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/registry/hive.h"

namespace platform::registry {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

struct RegFileError {
    size_t line = 0;
    std::string message;
};

// Parses hive text whose sections must lie below `rootName` ("HKEY_LOCAL_MACHINE"). Accepts LF
// and CRLF line ends. Text that is empty or only white space is an empty hive. On failure
// returns false with the line and reason in `error`; `out` is then incomplete.
bool parseRegFile(std::string_view text, std::string_view rootName, Hive& out, RegFileError& error);

// Every key, also empty ones, parents before children, in creation order; LF line ends.
// Parsing the result gives back the same hive.
std::string formatRegFile(const Hive& hive, std::string_view rootName);

}  // namespace platform::registry
