/*
 * Keeps one hive as a tree of KeyNode objects held by value in vectors and found by a linear,
 * case-insensitive name search. Hive walks a path already split by splitKeyPath down from its
 * nameless root, either stopping at the first missing level or creating each missing one. Pointers
 * and references handed out point into those vectors, so each stays valid only until its vector
 * gains or loses an element.
 */
#include "platform/registry/hive.h"

#include <algorithm>
#include <utility>

#include "platform/strings/text.h"

namespace platform::registry {
namespace {

template <typename Range>
auto findByName(Range& range, std::string_view name, auto nameOf) {
    // Linear scan returning the first item whose name matches ignoring case; every adding path
    // checks for a match first, so at most one can match.
    return std::find_if(range.begin(), range.end(),
                        [&](const auto& item) { return equalsNoCase(nameOf(item), name); });
}

const std::string& keyName(const KeyNode& key) { return key.name(); }
const std::string& valueName(const NamedValue& value) { return value.name; }

}  // namespace

const KeyNode* KeyNode::findSubKey(std::string_view name) const {
    auto it = findByName(subKeys_, name, keyName);
    return it == subKeys_.end() ? nullptr : &*it;
}

KeyNode* KeyNode::findSubKey(std::string_view name) {
    auto it = findByName(subKeys_, name, keyName);
    return it == subKeys_.end() ? nullptr : &*it;
}

KeyNode& KeyNode::obtainSubKey(std::string_view name) {
    if (KeyNode* existing = findSubKey(name)) return *existing;
    // The new key goes at the end; the vector may reallocate, so any pointer from an earlier
    // findSubKey on this key's children is then stale.
    return subKeys_.emplace_back(std::string(name));
}

bool KeyNode::removeSubKey(std::string_view name) {
    auto it = findByName(subKeys_, name, keyName);
    if (it == subKeys_.end()) return false;
    subKeys_.erase(it);
    return true;
}

const Value* KeyNode::findValue(std::string_view name) const {
    auto it = findByName(values_, name, valueName);
    return it == values_.end() ? nullptr : &it->value;
}

void KeyNode::setValue(std::string_view name, Value value) {
    auto it = findByName(values_, name, valueName);
    if (it != values_.end()) {
        it->value = std::move(value);
    } else {
        values_.push_back({std::string(name), std::move(value)});
    }
}

bool KeyNode::removeValue(std::string_view name) {
    auto it = findByName(values_, name, valueName);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

// Example: "\\A\\\\B\\" gives {"A", "B"}, because each empty piece between or around separators is
// skipped; the views point into the characters of `path`.
std::vector<std::string_view> splitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t end = path.find('\\');
        std::string_view part = path.substr(0, end);
        if (!part.empty()) parts.push_back(part);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

// An empty path yields the root itself.
const KeyNode* Hive::find(const std::vector<std::string_view>& path) const {
    const KeyNode* key = &root_;
    for (std::string_view name : path) {
        key = key->findSubKey(name);
        if (!key) return nullptr;
    }
    return key;
}

KeyNode* Hive::find(const std::vector<std::string_view>& path) {
    return const_cast<KeyNode*>(std::as_const(*this).find(path));
}

KeyNode& Hive::obtain(const std::vector<std::string_view>& path) {
    KeyNode* key = &root_;
    for (std::string_view name : path) key = &key->obtainSubKey(name);
    return *key;
}

}  // namespace platform::registry
