/*
 * Splits a dotted item path into its non-empty parts and maps each part to an enum by its position
 * in a fixed name table, counted from 1. The enums' values must therefore follow the tables'
 * order. Attribute names map the same way, and a name that is absent gives 0, which is
 * ItemAttribute::Unknown.
 */
#include "core/item_path.h"

#include <array>
#include <vector>

namespace {

// Position in the table, counted from 1; 0 when absent.
template <size_t N>
int codeOf(const std::array<std::string_view, N>& table, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

constexpr std::array<std::string_view, 2> kRoots = {"dashport", "pilot"};
constexpr std::array<std::string_view, 4> kAreas = {"menu", "client", "statusbar", "notifier"};
constexpr std::array<std::string_view, 8> kStatusFields = {
    "help", "uprof", "aprof", "onlstate", "extra", "clock", "icon", "multiChan"};
constexpr std::array<std::string_view, 10> kAttributes = {
    "text", "enable", "disable", "show", "hide", "tooltip", "status", "channels", "check", "uncheck"};

// Empty parts vanish: "dashport..menu.x" still gives three parts, and an empty path gives none.
// The loop runs until start exceeds the size, so the last part is taken.
std::vector<std::string_view> nonEmptyParts(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        if (dot > start) parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

}  // namespace

bool ParseItemPath(std::string_view path, UiItem& item) {
    auto parts = nonEmptyParts(path);
    if (parts.size() != 3) return false;
    int root = codeOf(kRoots, parts[0]);
    int area = codeOf(kAreas, parts[1]);
    if (!root || !area) return false;
    UiItem parsed;
    parsed.root = static_cast<ItemRoot>(root);
    parsed.area = static_cast<ItemArea>(area);
    // Only a status-bar name is checked against a table. Menu and notifier names are kept as
    // given, and a client path ignores its name.
    switch (parsed.area) {
        case ItemArea::Menu: parsed.menuEntry = parts[2]; break;
        case ItemArea::Notifier: parsed.notification = parts[2]; break;
        case ItemArea::StatusBar: {
            int field = codeOf(kStatusFields, parts[2]);
            if (!field) return false;
            parsed.statusField = static_cast<StatusField>(field);
            break;
        }
        case ItemArea::Client: break;
    }
    // `item` is written only on success, so a failed parse leaves the caller's value as it was.
    item = std::move(parsed);
    return true;
}

ItemAttribute ParseItemAttribute(std::string_view name) {
    return static_cast<ItemAttribute>(codeOf(kAttributes, name));
}
