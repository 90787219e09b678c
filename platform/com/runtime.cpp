#include "platform/com/runtime.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/system/library.h"

namespace platform::com {
namespace {

using GetClassObjectEntry = HRESULT (*)(const CLSID&, const IID&, void**);
using PlainEntry = HRESULT (*)();
using ServerPtr = std::shared_ptr<Library>;

// Loaded servers by path. A caller keeps its server alive by holding the pointer, so no
// library goes away under a running call. Libraries load and unload outside the lock, because
// their attach and detach entries may themselves create objects.
std::mutex serversMutex;
std::map<std::string, ServerPtr>& loadedServers() {
    // Never destroyed: no library is unloaded while static objects tear down.
    static auto* servers = new std::map<std::string, ServerPtr>;
    return *servers;
}
thread_local std::string loadError;

// The loaded server at `path`, loading it on first use; null with loadError set on failure.
ServerPtr serverLibrary(const std::string& path) {
    {
        std::lock_guard lock(serversMutex);
        auto& servers = loadedServers();
        if (auto found = servers.find(path); found != servers.end()) return found->second;
    }
    std::string error;
    auto library = std::make_shared<Library>(Library::load(path, &error));
    if (!library->isLoaded()) {
        loadError = path + ": " + error;
        return nullptr;
    }
    std::lock_guard lock(serversMutex);
    // Another thread may have loaded it meanwhile; the first one stays.
    return loadedServers().emplace(path, std::move(library)).first->second;
}

HRESULT runEntry(const std::string& libraryPath, const char* entry) {
    ServerPtr library = serverLibrary(libraryPath);
    if (!library) return CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<PlainEntry>(library->symbol(entry));
    if (!function) {
        loadError = libraryPath + ": no entry " + entry;
        return CO_E_ERRORINDLL;
    }
    return function();
}

// A server's (un)registration reaches each hive in one update: all of it, or nothing when the
// entry fails or the hives cannot be written.
HRESULT runRegistration(const std::string& libraryPath, const char* entry) {
    registry::Transaction transaction;
    HRESULT hr = runEntry(libraryPath, entry);
    if (FAILED(hr)) return hr;
    if (transaction.commit() != registry::Status::Ok) {
        loadError = libraryPath + ": " + registry::lastError();
        return SELFREG_E_CLASS;
    }
    return hr;
}

}  // namespace

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    auto path = registry::readString(registry::Root::ClassesRoot,
                                     "CLSID\\" + formatGuid(clsid) + "\\InprocServer32", "");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    ServerPtr library = serverLibrary(*path);
    if (!library) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<GetClassObjectEntry>(library->symbol("DllGetClassObject"));
    if (!entry) {
        loadError = *path + ": no entry DllGetClassObject";
        return CO_E_ERRORINDLL;
    }
    return entry(clsid, iid, object);
}

HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

HRESULT registerServer(const std::string& libraryPath) {
    return runRegistration(libraryPath, "DllRegisterServer");
}

HRESULT unregisterServer(const std::string& libraryPath) {
    return runRegistration(libraryPath, "DllUnregisterServer");
}

void freeUnusedLibraries() {
    std::map<std::string, ServerPtr> servers;
    {
        std::lock_guard lock(serversMutex);
        servers = loadedServers();
    }
    std::vector<ServerPtr> unused;
    for (const auto& [path, library] : servers) {
        auto canUnload = reinterpret_cast<PlainEntry>(library->symbol("DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) unused.push_back(library);
    }
    std::lock_guard lock(serversMutex);
    std::erase_if(loadedServers(), [&](const auto& entry) {
        return std::find(unused.begin(), unused.end(), entry.second) != unused.end();
    });
    // The libraries unload when `unused` and `servers` let go, after the lock.
}

size_t loadedServerCount() {
    std::lock_guard lock(serversMutex);
    return loadedServers().size();
}

const std::string& lastLoadError() { return loadError; }

}  // namespace platform::com
