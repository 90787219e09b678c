// The component library's entry points: class objects, unloading, registration, and the
// process-attach step that needs the resource library beside the component.

#include "content/bundle_page_callback.h"
#include "core/gui_dashport.h"
#include "core/registration.h"
#include "core/resource_module.h"
#include "core/script_callback.h"
#include "core/window_classes.h"
#include "platform/com/object.h"
#include "platform/system/library.h"
#include "skin/skin_window.h"
#include "support/trace_channel.h"
#include "support/trace_logger.h"

namespace {

platform::ModuleCounter module;

}  // namespace

extern "C" int DashportProcessAttach() {
    if (!LoadResourceModule()) return 0;
    // Traces go to the debugger until the component object installs the configured logger.
    InstallTraceLogger(std::make_unique<TraceLogger>());
    return 1;
}

extern "C" void DashportProcessDetach() {
    // The window procedures go with the library.
    UnregisterWindowClasses();
    skin::UnregisterSkinClasses();
    UnloadResourceModule();
}

extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    static platform::ClassFactory<GUIDashport, true> dashportFactory(module);
    static platform::ClassFactory<ScriptCallback, false> scriptFactory(module);
    static platform::ClassFactory<BundlePageCallback, false> bundleFactory(module);
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    if (clsid == CLSID_GUIDashport)
        factory = &dashportFactory;
    else if (clsid == CLSID_ScriptCallback)
        factory = &scriptFactory;
    else if (clsid == CLSID_BundlePageCallback)
        factory = &bundleFactory;
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return module.count() == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT DllRegisterServer() {
    return RegisterComponent(platform::modulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

extern "C" HRESULT DllUnregisterServer() { return UnregisterComponent(); }
