#include "core/command_key.h"

#include "platform/strings/text.h"

// Cuts at the first "^" or tab and skips separators, so "&Internet" followed by a tab and a
// shortcut becomes "internet".
std::string NormalizeCommandKey(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c == '^' || c == '\t') break;
        if (c == ' ' || c == '-' || c == '.' || c == '&') continue;
        kept += c;
    }
    return platform::toLowerUtf8(kept);
}
