#include "platform/system/library.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/roots.h"

namespace platform {
namespace {

using AttachEntry = int (*)();
using DetachEntry = void (*)();

// Loads per handle, so that the attach and detach entries run once per process, on the first
// load and the last unload, as a DLL's process attach does. Recursive because an attach entry
// may load libraries of its own.
std::recursive_mutex loadsMutex;
// Never destroyed: libraries held by static objects may unload while the process exits.
std::map<void*, int>& loadCounts() {
    static auto* counts = new std::map<void*, int>;
    return *counts;
}

// Something inside the platform library, to find its folder.
const char platformAnchor = 0;

std::string canonical(const std::string& path) {
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

std::string loadedPath(void* handle, const std::string& fallback) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) {
        return canonical(map->l_name);
    }
    return canonical(fallback);
}

std::string lastDlError() {
    const char* text = dlerror();
    return text ? text : "unknown dynamic loader error";
}

// dlopen of a bare name: beside the given module first, then the normal search order.
void* openLibrary(const std::string& nameOrPath, const void* nearAddress, std::string& tried) {
    tried = nameOrPath;
    if (nameOrPath.find('/') == std::string::npos) {
        std::string folder = moduleFolder(nearAddress ? nearAddress : &platformAnchor);
        if (!folder.empty() && fileInfo(folder + nameOrPath).exists) {
            tried = folder + nameOrPath;
        }
    }
    return dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Counts one more load of `handle`; runs the attach entry on the first. False when refused.
bool attach(void* handle) {
    std::lock_guard lock(loadsMutex);
    int& count = loadCounts()[handle];
    if (count++ > 0) return true;
    auto entry = reinterpret_cast<AttachEntry>(dlsym(handle, "DashportProcessAttach"));
    if (!entry || entry() != 0) return true;
    loadCounts().erase(handle);
    return false;
}

void detachAndClose(void* handle) {
    std::lock_guard lock(loadsMutex);
    auto found = loadCounts().find(handle);
    if (found != loadCounts().end() && --found->second == 0) {
        loadCounts().erase(found);
        auto entry = reinterpret_cast<DetachEntry>(dlsym(handle, "DashportProcessDetach"));
        if (entry) entry();
    }
    dlclose(handle);
}

}  // namespace

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

Library::~Library() { unload(); }

Library Library::load(const std::string& nameOrPath, std::string* error, const void* nearAddress) {
    Library library;
    if (nameOrPath.empty()) {
        if (error) *error = "empty library name";
        return library;
    }
    std::string tried;
    void* handle = openLibrary(nameOrPath, nearAddress, tried);
    if (!handle) {
        if (error) *error = lastDlError();
        return library;
    }
    std::string path = loadedPath(handle, tried);
    if (!attach(handle)) {
        dlclose(handle);
        if (error) *error = path + ": DashportProcessAttach refused the load";
        return library;
    }
    library.handle_ = handle;
    library.path_ = std::move(path);
    return library;
}

void* Library::symbol(const char* name) const {
    return handle_ && name ? dlsym(handle_, name) : nullptr;
}

void Library::unload() {
    if (!handle_) return;
    detachAndClose(std::exchange(handle_, nullptr));
    path_.clear();
}

std::string modulePath(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return {};
    }
    // The main program's link map has no name.
    if (map && (!map->l_name || !*map->l_name)) return hostExecutable();
    if (!info.dli_fname || !*info.dli_fname) return {};
    return canonical(info.dli_fname);
}

std::string moduleFolder(const void* address) {
    std::string path = modulePath(address);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
