/*
 * Writes and removes the component's COM registration under HKEY_CLASSES_ROOT, using a table of
 * classes and a table of interfaces. RegisterComponent first writes each class's ProgID keys and
 * CLSID key, then the type library and every interface key. The first failed write stops it with
 * SELFREG_E_CLASS and leaves the keys already written in place. KeyWriter creates one key and sets
 * values on it until a step fails. UnregisterComponent deletes the same trees and returns S_OK
 * whatever the deletions give.
 */
#include "core/registration.h"

#include <filesystem>
#include <span>
#include <string_view>

#include "idl/dashport.h"
#include "platform/registry/registry.h"

namespace reg = platform::registry;
using platform::formatGuid;

namespace {

// One class's registration: its CLSID, its versioned and version-independent ProgIDs, and the
// description that becomes their default value.
struct ClassEntry {
    CLSID clsid;
    std::string_view progId;
    std::string_view versionIndependentProgId;
    std::string_view description;
    bool inProcess;  // InprocServer32 with its threading model, else LocalServer32 and controls
};

// Only the first entry is registered in process; the other two get a LocalServer32 key with the
// same module path, plus the control keys.
constexpr ClassEntry kClasses[] = {
    {CLSID_GUIDashport, "Guidashport.GUIDashport.1", "Guidashport.GUIDashport",
     "GUIDashport Class", true},
    {CLSID_ScriptCallback, "Guidashport.ScriptCallback.1", "Guidashport.ScriptCallback",
     "ScriptCallback Class", false},
    {CLSID_BundlePageCallback, "Guidashport.BundlePageCallback.1",
     "Guidashport.BundlePageCallback", "BundlePageCallback Class", false},
};

struct InterfaceEntry {
    IID iid;
    std::string_view name;
};

// Each of these gets an Interface key that names the automation marshaller as its proxy and points
// to this type library.
constexpr InterfaceEntry kInterfaces[] = {
    {IID_IUIDashport, "IUIDashport"},
    {IID_IUIKernelSupport, "IUIKernelSupport"},
    {IID_IScriptCallback, "IScriptCallback"},
    {IID_IBundlePageCallback, "IBundlePageCallback"},
    {IID_IKeyvisualCallback, "IKeyvisualCallback"},
};

constexpr std::string_view kAppId = "{A56C43C8-6D0E-4563-8A14-25586D6F5FD1}";
constexpr std::string_view kTypeLibraryName = "Guidashport 1.0 Type Library";
// The automation marshaller that dual interfaces name as their proxy.
constexpr std::string_view kDispatchProxy = "{00020424-0000-0000-C000-000000000046}";

// Writes string values into one key, creating it; stops at the first failure.
class KeyWriter {
public:
    // A failure to create the key is kept in status_, so every later set() is skipped and ok()
    // reports false.
    explicit KeyWriter(std::string path) : path_(std::move(path)) {
        status_ = reg::createKey(reg::Root::ClassesRoot, path_, key_);
    }
    // Returns the writer itself so that several values can be set on one key in a chain.
    KeyWriter& set(std::string_view name, std::string_view value) {
        if (status_ == reg::Status::Ok) status_ = reg::setValue(key_, name, reg::Value::string(value));
        return *this;
    }
    bool ok() const { return status_ == reg::Status::Ok; }

private:
    std::string path_;
    reg::Key key_;
    reg::Status status_;
};

// Both ProgIDs get the description and the CLSID; the version-independent one also points to the
// versioned one through CurVer. The && chain stops at the first failed key.
bool registerProgIds(const ClassEntry& c) {
    const std::string clsid = formatGuid(c.clsid);
    const std::string progId(c.progId), viProgId(c.versionIndependentProgId);
    return KeyWriter(progId).set("", c.description).ok() &&
           KeyWriter(progId + "\\CLSID").set("", clsid).ok() &&
           KeyWriter(viProgId).set("", c.description).ok() &&
           KeyWriter(viProgId + "\\CLSID").set("", clsid).ok() &&
           KeyWriter(viProgId + "\\CurVer").set("", progId).ok();
}

bool registerClass(const ClassEntry& c, const std::string& modulePath) {
    const std::string key = "CLSID\\" + formatGuid(c.clsid);
    const std::string libId = formatGuid(LIBID_Guidashport);
    // A writer with no set() only creates an empty key; its presence is what gets recorded, as
    // with Programmable here.
    bool ok = KeyWriter(key).set("", c.description).ok() &&
              KeyWriter(key + "\\ProgID").set("", c.progId).ok() &&
              KeyWriter(key + "\\VersionIndependentProgID").set("", c.versionIndependentProgId).ok() &&
              KeyWriter(key + "\\Programmable").ok() &&
              KeyWriter(key + "\\TypeLib").set("", libId).ok() &&
              KeyWriter(key + "\\Version").set("", "1.0").ok();
    if (!ok) return false;
    // An in-process class gets only its module path and apartment threading; the others get the
    // AppID value on the CLSID key, the local server path and the control keys.
    if (c.inProcess)
        return KeyWriter(key + "\\InprocServer32").set("", modulePath).set("ThreadingModel", "Apartment").ok();
    return KeyWriter(key).set("AppID", kAppId).ok() &&
           KeyWriter(key + "\\LocalServer32").set("", modulePath).ok() &&
           KeyWriter(key + "\\Control").ok() && KeyWriter(key + "\\Insertable").ok() &&
           KeyWriter(key + "\\ToolboxBitmap32").set("", modulePath + ", 102").ok() &&
           KeyWriter(key + "\\MiscStatus").set("", "0").ok() &&
           KeyWriter(key + "\\MiscStatus\\1").set("", "131473").ok();
}

bool registerTypeLibrary(const std::string& modulePath) {
    const std::string libId = formatGuid(LIBID_Guidashport);
    const std::string key = "TypeLib\\" + libId + "\\1.0";
    // HELPDIR names the folder that holds the module.
    const std::string folder = std::filesystem::path(modulePath).parent_path().string();
    if (!(KeyWriter(key).set("", kTypeLibraryName).ok() &&
          KeyWriter(key + "\\0\\win32").set("", modulePath).ok() &&
          KeyWriter(key + "\\FLAGS").set("", "0").ok() &&
          KeyWriter(key + "\\HELPDIR").set("", folder).ok()))
        return false;
    for (const auto& i : kInterfaces) {
        const std::string iface = "Interface\\" + formatGuid(i.iid);
        if (!(KeyWriter(iface).set("", i.name).ok() &&
              KeyWriter(iface + "\\ProxyStubClsid32").set("", kDispatchProxy).ok() &&
              KeyWriter(iface + "\\TypeLib").set("", libId).set("Version", "1.0").ok()))
            return false;
    }
    return true;
}

// The deletion's result is ignored, so a tree that is missing or cannot be removed does not stop
// the others.
void removeTree(const std::string& path) { reg::deleteTree(reg::Root::ClassesRoot, path); }

}  // namespace

HRESULT RegisterComponent(const std::string& modulePath) {
    for (const auto& c : kClasses)
        if (!registerProgIds(c) || !registerClass(c, modulePath)) return SELFREG_E_CLASS;
    // Runs only after every class has been written.
    if (!registerTypeLibrary(modulePath)) return SELFREG_E_CLASS;
    return S_OK;
}

// Removes both ProgIDs and the CLSID key of each class, the whole type-library key with all its
// versions, and each interface key.
HRESULT UnregisterComponent() {
    for (const auto& c : kClasses) {
        removeTree(std::string(c.progId));
        removeTree(std::string(c.versionIndependentProgId));
        removeTree("CLSID\\" + formatGuid(c.clsid));
    }
    removeTree("TypeLib\\" + formatGuid(LIBID_Guidashport));
    for (const auto& i : kInterfaces) removeTree("Interface\\" + formatGuid(i.iid));
    return S_OK;
}
