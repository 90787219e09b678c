#pragma once
// Creating objects by class id. A class is registered under
// HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32 with the path of its server library as
// default value. A server library exports:
//     HRESULT DllGetClassObject(const CLSID&, const IID&, void**)
//     HRESULT DllCanUnloadNow()
//     HRESULT DllRegisterServer() / DllUnregisterServer()
// Server libraries stay loaded until freeUnusedLibraries finds them unused.

#include <string>

#include "platform/com/unknown.h"

namespace platform::com {

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object);
HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

// Loads a server library and runs its registration entry (into the HKCR of the current root).
// The entry's writes reach each hive in one update, and only when it succeeds; hives that
// cannot be written give SELFREG_E_CLASS with the registry's message in lastLoadError().
HRESULT registerServer(const std::string& libraryPath);
HRESULT unregisterServer(const std::string& libraryPath);

// Asks every loaded server whether it can unload, and unloads those that agree.
void freeUnusedLibraries();
// Number of server libraries loaded now.
size_t loadedServerCount();

// The error text of the last failed load on this thread (why a library did not load).
const std::string& lastLoadError();

}  // namespace platform::com
