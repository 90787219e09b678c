/*
 * Turns a control's window text into fields cut at '#', reads the numeric ones with LeadingNumber,
 * and keeps each struct's defaults for fields the text leaves out.
 */
#include "skin/button_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace skin {

std::vector<std::string> SplitFields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // For the last field, end is npos, so substr takes the rest. "a##b" gives "a", "", "b",
        // and a trailing '#' adds a final empty field.
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

int LeadingNumber(const std::string& text) {
    // errno is cleared so a stale ERANGE is not mistaken for overflow here; "12px" gives 12 and
    // "x" gives 0.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

PushButtonText ParsePushButtonText(const std::string& text) {
    const std::vector<std::string> fields = SplitFields(text, '#');
    PushButtonText parsed;
    parsed.caption = fields[0];
    if (fields.size() > 1 && !fields[1].empty()) {
        if (fields[1][0] == '@') {
            parsed.threePiece = true;
            // "@14" asks for a 14-pixel caption, and "@-3" is clamped to 0, meaning none. An empty
            // second field keeps "BLANK_B".
            parsed.largeCaption = std::max(0, LeadingNumber(fields[1].substr(1)));
        } else {
            parsed.imageBase = fields[1];
        }
    }
    if (fields.size() > 2) parsed.order = LeadingNumber(fields[2]);
    return parsed;
}

BarButtonText ParseBarButtonText(const std::string& text) {
    const std::vector<std::string> fields = SplitFields(text, '#');
    BarButtonText parsed;
    parsed.caption = fields[0];
    if (fields.size() > 1) parsed.imageBase = fields[1];
    if (fields.size() > 2) parsed.left = LeadingNumber(fields[2]);
    if (fields.size() > 3) parsed.top = LeadingNumber(fields[3]);
    return parsed;
}

CheckText ParseCheckText(const std::string& text) {
    const size_t mark = text.find('#');
    CheckText parsed;
    parsed.caption = text.substr(0, mark);
    // Only the first character after the first '#' counts: "Save#bold" is bold, while "Save#" and
    // "Save#x" are not.
    if (mark != std::string::npos && mark + 1 < text.size())
        parsed.bold = text[mark + 1] == 'b' || text[mark + 1] == 'B';
    return parsed;
}

}  // namespace skin
