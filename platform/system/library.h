#pragma once
// Dynamic libraries. A library may export
//     extern "C" int DashportProcessAttach(void);
//     extern "C" void DashportProcessDetach(void);
// The first runs right after loading; when it returns 0 the load is refused and the library
// unloaded again. The second runs before the library is unloaded.

#include <string>

namespace platform {

class Library {
public:
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    ~Library();

    // A bare name (no "/") is looked for beside the module at `nearAddress` (by default the
    // platform library) first, then in the normal search order. `error` receives the reason.
    static Library load(const std::string& nameOrPath, std::string* error = nullptr,
                        const void* nearAddress = nullptr);

    bool isLoaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    const std::string& path() const { return path_; }
    void unload();

private:
    void* handle_ = nullptr;
    std::string path_;
};

// Full path of the module (executable or library) that holds `address`; empty if unknown.
std::string modulePath(const void* address);
// Folder of that module, ending in "/".
std::string moduleFolder(const void* address);

}  // namespace platform
