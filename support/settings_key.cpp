/*
 * Builds the suite's registry key paths and reads values below HKEY_LOCAL_MACHINE. Each read opens
 * the key afresh through ReadValueData, which turns any failure into an empty optional. ReadString
 * or ReadDword then decode the raw bytes, or fall back to the caller's default.
 */
#include "support/settings_key.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/registry/registry.h"
#include "support/format_string.h"

namespace registry = platform::registry;

namespace {

// The value's bytes, or nothing when the key or value is missing or cannot be read.
std::optional<std::vector<uint8_t>> ReadValueData(const std::string& keyPath,
                                                  std::string_view valueName) {
    registry::Key key;
    if (registry::openKey(registry::Root::LocalMachine, keyPath, key) != registry::Status::Ok) {
        return std::nullopt;
    }
    registry::Value value;
    if (registry::queryValue(key, valueName, value) != registry::Status::Ok) return std::nullopt;
    return std::move(value.data);
}

}  // namespace

std::string SuiteApplicationKeyPath(std::string_view application) {
    std::string name(application);
    // The result matches kSuiteKey followed by a backslash and the name; for example "Kernel"
    // gives Software\Orvanto\Orvanto_Software_5\Kernel.
    return "Software\\" + FormatString("Orvanto\\Orvanto_Software_5\\%s", name.c_str());
}

std::string ComponentKeyPath(std::string_view component) {
    std::string name(component);
    // The result equals kBaseSuiteKey, then a backslash, then the component name.
    return FormatString("%s\\%s\\%s", kSuiteKey, "Tamsuite", name.c_str());
}

std::string SettingsKey::KeyPath(const char* subKey) const {
    return subKey ? path_ + "\\" + subKey : path_;
}

std::string SettingsKey::ReadString(const char* subKey, std::string_view valueName,
                                    const char* defaultValue) const {
    auto data = ReadValueData(KeyPath(subKey), valueName);
    // A value that exists but holds no bytes, or whose first byte is zero, reads as "" and not as
    // the default.
    if (!data) return defaultValue ? defaultValue : "";
    auto end = std::find(data->begin(), data->end(), uint8_t{0});
    return std::string(data->begin(), end);
}

uint32_t SettingsKey::ReadDword(const char* subKey, std::string_view valueName,
                                uint32_t defaultValue) const {
    auto data = ReadValueData(KeyPath(subKey), valueName);
    if (!data || data->size() < 4) return defaultValue;
    // Bytes after the fourth are ignored; for example 10 27 00 00 gives 0x2710 = 10000.
    const auto& bytes = *data;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
