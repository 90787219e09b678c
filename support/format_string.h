#pragma once
// printf-style formatting into a string, cut at a fixed size as the component's texts are.

#include <cstdarg>
#include <cstddef>
#include <string>

// The longest text FormatString returns; longer results are cut to this many characters.
constexpr size_t kFormatStringLimit = 43008;

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments)
    __attribute__((format(printf, 1, 0)));
