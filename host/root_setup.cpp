#include "host/root_setup.h"

#include <filesystem>

#include "idl/dashport.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/roots.h"

namespace reg = platform::registry;

namespace {

constexpr const char* kSuiteKey = "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite";

constexpr int kCommonAppDataFolder = 35;

// What is built beside this kernel: bin/dashport-kernel, lib/libguidashport.so, skins/standard.
std::filesystem::path builtFile(const char* folder, const char* name) {
    std::filesystem::path exe(platform::hostExecutable());
    return exe.parent_path().parent_path() / folder / name;
}

std::string builtComponent() { return builtFile("lib", "libguidashport.so").string(); }

// The default skin goes where the component looks for its skins; files already there stay as
// they are, so that a changed skin is kept.
void installSkin() {
    namespace fs = std::filesystem;
    const fs::path from = builtFile("skins", "standard");
    const fs::path to = fs::path(platform::specialFolder(kCommonAppDataFolder)) / "Orvanto" /
                        "Orvanto_Software_5" / "Tamsuite" / "Oberfläche" / "standard";
    std::error_code failed;
    fs::create_directories(to, failed);
    for (const auto& entry : fs::directory_iterator(from, failed)) {
        fs::copy_file(entry.path(), to / entry.path().filename(),
                      fs::copy_options::skip_existing, failed);
    }
}

bool componentRegistered() {
    auto path = reg::readString(reg::Root::ClassesRoot,
                                "CLSID\\" + platform::formatGuid(CLSID_GUIDashport) +
                                    "\\InprocServer32",
                                "");
    return path && platform::fileInfo(*path).exists;
}

void setDefault(reg::Key& key, const char* name, const reg::Value& value) {
    reg::Value existing;
    if (reg::queryValue(key, name, existing) == reg::Status::NotFound) reg::setValue(key, name, value);
}

void writeMachineDefaults() {
    reg::Key suite;
    if (reg::createKey(reg::Root::LocalMachine, kSuiteKey, suite) != reg::Status::Ok) return;
    setDefault(suite, "InstDir", reg::Value::string((platform::machineRoot() / "Tamsuite").string()));
    setDefault(suite, "tracelevel", reg::Value::dword(1));
    setDefault(suite, "tracemasks", reg::Value::string(""));
    setDefault(suite, "tracefilemin", reg::Value::dword(100000));
    setDefault(suite, "tracefilemax", reg::Value::dword(500000));
    setDefault(suite, "tracefiletime", reg::Value::dword(10000));
}

}  // namespace

bool PrepareRoot(std::string& error) {
    if (!componentRegistered()) {
        std::string component = builtComponent();
        HRESULT hr = platform::com::registerServer(component);
        if (FAILED(hr)) {
            error = "cannot register " + component;
            if (!platform::com::lastLoadError().empty()) error += ": " + platform::com::lastLoadError();
            return false;
        }
    }
    writeMachineDefaults();
    installSkin();
    return true;
}
