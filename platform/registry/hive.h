#pragma once
// The in-memory tree of one hive: keys with their values and sub-keys, each in creation order.
// Names compare case-insensitively and keep the case they were created with.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

namespace platform::registry {

// Windows allows 512 levels; the limit also keeps the recursive walks of a hand-made file from
// exhausting the stack.
inline constexpr size_t kMaxKeyDepth = 512;

struct NamedValue {
    std::string name;
    Value value;
};

class KeyNode {
public:
    KeyNode() = default;
    explicit KeyNode(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<NamedValue>& values() const { return values_; }
    const std::vector<KeyNode>& subKeys() const { return subKeys_; }

    const KeyNode* findSubKey(std::string_view name) const;
    KeyNode* findSubKey(std::string_view name);
    // The sub-key of that name, created at the end when missing.
    KeyNode& obtainSubKey(std::string_view name);
    bool removeSubKey(std::string_view name);

    const Value* findValue(std::string_view name) const;
    // Replaces an existing value in place (keeping its name's case) or appends a new one.
    void setValue(std::string_view name, Value value);
    bool removeValue(std::string_view name);

private:
    std::string name_;
    std::vector<NamedValue> values_;
    std::vector<KeyNode> subKeys_;
};

// A key path split at "\"; empty components are dropped.
std::vector<std::string_view> splitKeyPath(std::string_view path);

class Hive {
public:
    KeyNode& root() { return root_; }
    const KeyNode& root() const { return root_; }

    const KeyNode* find(const std::vector<std::string_view>& path) const;
    KeyNode* find(const std::vector<std::string_view>& path);
    // Creates missing levels.
    KeyNode& obtain(const std::vector<std::string_view>& path);

private:
    KeyNode root_;
};

}  // namespace platform::registry
