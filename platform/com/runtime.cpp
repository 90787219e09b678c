#include "platform/com/runtime.h"

#include <map>
#include <mutex>

#include "platform/registry/registry.h"
#include "platform/system/library.h"

namespace platform::com {
namespace {

using GetClassObjectEntry = HRESULT (*)(const CLSID&, const IID&, void**);
using PlainEntry = HRESULT (*)();

std::mutex serversMutex;
// Servers stay loaded for the life of the process unless freeUnusedLibraries lets them go;
// the table is never destroyed, so no library is unloaded while static objects tear down.
std::map<std::string, Library>& loadedServers() {
    static auto* servers = new std::map<std::string, Library>;
    return *servers;
}
thread_local std::string loadError;

// The loaded server at `path`, loading it on first use; null with loadError set on failure.
Library* serverLibrary(const std::string& path) {
    std::lock_guard lock(serversMutex);
    auto& servers = loadedServers();
    if (auto found = servers.find(path); found != servers.end()) return &found->second;
    std::string error;
    Library library = Library::load(path, &error);
    if (!library.isLoaded()) {
        loadError = path + ": " + error;
        return nullptr;
    }
    return &servers.emplace(path, std::move(library)).first->second;
}

HRESULT runEntry(const std::string& libraryPath, const char* entry) {
    Library* library = serverLibrary(libraryPath);
    if (!library) return CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<PlainEntry>(library->symbol(entry));
    if (!function) {
        loadError = libraryPath + ": no entry " + entry;
        return CO_E_ERRORINDLL;
    }
    return function();
}

}  // namespace

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    auto path = registry::readString(registry::Root::ClassesRoot,
                                     "CLSID\\" + formatGuid(clsid) + "\\InprocServer32", "");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    Library* library = serverLibrary(*path);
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
    return runEntry(libraryPath, "DllRegisterServer");
}

HRESULT unregisterServer(const std::string& libraryPath) {
    return runEntry(libraryPath, "DllUnregisterServer");
}

void freeUnusedLibraries() {
    std::lock_guard lock(serversMutex);
    auto& servers = loadedServers();
    for (auto it = servers.begin(); it != servers.end();) {
        auto canUnload = reinterpret_cast<PlainEntry>(it->second.symbol("DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK)
            it = servers.erase(it);
        else
            ++it;
    }
}

size_t loadedServerCount() {
    std::lock_guard lock(serversMutex);
    return loadedServers().size();
}

const std::string& lastLoadError() { return loadError; }

}  // namespace platform::com
