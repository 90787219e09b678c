/*
 * SetUp creates a fresh temporary directory and passes it to platform::setRoot, so hive files land
 * there. TearDown resets the root and deletes the directory. PrintTo makes gtest show Value
 * mismatches as a type number and hex bytes.
 */
#pragma once
// A fixture giving each test its own machine and user root, removed when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/registry/registry.h"
#include "platform/system/roots.h"

namespace platform::registry {

// Shows failing values as their type and bytes.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << "type " << static_cast<uint32_t>(value.type) << " [" << std::hex << std::setfill('0');
    // int{byte} prints a number instead of a character, and setw must be repeated because it
    // applies only to the next output.
    for (uint8_t byte : value.data) *out << ' ' << std::setw(2) << int{byte};
    *out << std::dec << " ]";
}

class RegistryRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dashport-reg-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern becomes the created
        // directory's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        platform::setRoot(root_);
    }

    void TearDown() override {
        platform::setRoot({});
        std::error_code error;
        // The error_code overload reports failures instead of throwing, so a failed cleanup does
        // not fail the test.
        std::filesystem::remove_all(root_, error);
    }

    static void writeFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
};

}  // namespace platform::registry
