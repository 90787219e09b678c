#pragma once
// Text in the component is 8-bit UTF-8; text crossing COM is UTF-16.

#include <string>
#include <string_view>

namespace platform {

// Invalid sequences become U+FFFD; conversion never fails.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Case-insensitive comparison of UTF-8 text (simple case folding of each code point).
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string toLowerUtf8(std::string_view text);

}  // namespace platform
