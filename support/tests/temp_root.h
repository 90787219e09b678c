#pragma once
// A fresh machine and user root for one test: the registry, the special folders and the
// temporary folder all live below it and go away with it.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/system/roots.h"

class TempRoot {
public:
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dashport-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        platform::setRoot(path_);
    }
    ~TempRoot() {
        platform::setRoot({});
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the root, as text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
