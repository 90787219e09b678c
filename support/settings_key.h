#pragma once
// Read-only access to the suite's machine settings below HKEY_LOCAL_MACHINE. A missing key or
// value is never an error: the caller's default takes its place.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The suite's key, and the base suite's key below it that holds the component keys.
inline constexpr const char* kSuiteKey = "Software\\Orvanto\\Orvanto_Software_5";
inline constexpr const char* kBaseSuiteKey = "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite";
// Component names of the base suite.
inline constexpr const char* kComponentOberflaeche = "Oberfläche";
inline constexpr const char* kComponentKernel = "Kernel";

// The key of one suite application: "Software\" + "Orvanto\Orvanto_Software_5\<name>".
std::string SuiteApplicationKeyPath(std::string_view application);
// The key of a component of the base suite: "<suite key>\Tamsuite\<component>".
std::string ComponentKeyPath(std::string_view component);

class SettingsKey {
public:
    explicit SettingsKey(std::string keyPath) : path_(std::move(keyPath)) {}

    const std::string& Path() const { return path_; }

    // A sub-key that is not null, even an empty one, extends the key path by "\" and the
    // sub-key. The value's type is ignored: a string is its data up to the first zero byte.
    // A null default reads as "".
    std::string ReadString(const char* subKey, std::string_view valueName,
                           const char* defaultValue = nullptr) const;
    // The value's first four bytes (little-endian), whatever its type; the default when the
    // value is missing or shorter than four bytes.
    uint32_t ReadDword(const char* subKey, std::string_view valueName, uint32_t defaultValue) const;

private:
    std::string KeyPath(const char* subKey) const;

    std::string path_;
};
