/*
 * Formats into growing buffers until the text fits or the size limit is reached.
 */
#include "support/format_string.h"

#include <cstdio>

namespace {

// Each try is 2048 characters larger than the step before it.
constexpr size_t kTrySizes[] = {2048, 6144, 12288, 20480, 30720, kFormatStringLimit};

}  // namespace

std::string FormatStringV(const char* format, va_list arguments) {
    if (!format) return {};
    std::string text;
    for (size_t size : kTrySizes) {
        // vsnprintf counts the terminating zero in the size it is given, so size characters fit.
        text.resize(size + 1);  // room for the terminating zero
        va_list copy;
        // A va_list cannot be reused after vsnprintf has consumed it, so each try works on a copy.
        va_copy(copy, arguments);
        int needed = std::vsnprintf(text.data(), text.size(), format, copy);
        va_end(copy);
        if (needed < 0) return {};
        // For a 3000-character result, the 2048 try reports 3000 and the 6144 try fits; the text
        // is then resized to 3000.
        if (static_cast<size_t>(needed) <= size) {
            text.resize(static_cast<size_t>(needed));
            return text;
        }
    }
    // Every try was too small: the last one wrote the first kFormatStringLimit characters, and the
    // resize cuts off the zero.
    text.resize(kFormatStringLimit);
    return text;
}

std::string FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatStringV(format, arguments);
    va_end(arguments);
    return text;
}
