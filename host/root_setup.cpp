/*
 * Prepares the kernel's root on first use and keeps earlier settings on later runs. PrepareRoot
 * registers the component built beside the kernel when its class registration or server file is
 * missing. It writes machine defaults only where values are absent, copies the skin folders
 * without overwriting, and installs the shipped package key unless one is named already. Registry
 * changes go through one transaction that is committed at the end. Paths of built files are
 * derived from the executable's location, two folders up.
 */
#include "host/root_setup.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "idl/dashport.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/roots.h"

namespace reg = platform::registry;

namespace {

constexpr const char* kSuiteKey = "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite";
constexpr const char* kComponentKey =
    "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite\\Oberfläche";
constexpr const char* kPackageKeyFileValue = "PackageKeyFile";
constexpr const char* kShippedPackageKey = "dashport-package.key";

constexpr int kCommonAppDataFolder = 35;

// What is built beside this kernel: bin/dashport-kernel, lib/libguidashport.so, skins/standard.
std::filesystem::path builtFile(const char* folder, const char* name) {
    // Example: /opt/x/bin/dashport-kernel with ('lib', 'libguidashport.so') gives
    // /opt/x/lib/libguidashport.so.
    std::filesystem::path exe(platform::hostExecutable());
    return exe.parent_path().parent_path() / folder / name;
}

std::string builtComponent() { return builtFile("lib", "libguidashport.so").string(); }

// The default skin, and the partner button's pictures beside it, go where the component looks
// for its skins; files already there stay as they are, so that a changed skin is kept.
void installSkin() {
    namespace fs = std::filesystem;
    const fs::path skins = fs::path(platform::specialFolder(kCommonAppDataFolder)) / "Orvanto" /
                           "Orvanto_Software_5" / "Tamsuite" / "Oberfläche";
    for (const char* folder : {"standard", "Partner"}) {
        const fs::path from = builtFile("skins", folder);
        const fs::path to = skins / folder;
        // Copy errors land in `failed` and are not reported; a source folder that cannot be read
        // copies nothing.
        std::error_code failed;
        fs::create_directories(to, failed);
        for (const auto& entry : fs::directory_iterator(from, failed)) {
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::skip_existing, failed);
        }
    }
}

bool componentRegistered() {
    auto path = reg::readString(reg::Root::ClassesRoot,
                                "CLSID\\" + platform::formatGuid(CLSID_GUIDashport) +
                                    "\\InprocServer32",
                                "");
    // A registration whose server file no longer exists counts as missing, so the component is
    // registered again.
    return path && platform::fileInfo(*path).exists;
}

// The registry's own message where it has one (the file and what went wrong).
std::string registryFailure(const std::string& what, reg::Status status) {
    // Only these two statuses carry a message from the registry; the others give just the
    // description.
    if (status == reg::Status::IoError || status == reg::Status::Malformed)
        return what + ": " + reg::lastError();
    return what;
}

// Writes the value only when the name is absent, so a value changed later survives. Any query
// status other than NotFound, Ok included, is returned untouched.
reg::Status setDefault(const reg::Key& key, const char* name, const reg::Value& value) {
    reg::Value existing;
    reg::Status status = reg::queryValue(key, name, existing);
    return status == reg::Status::NotFound ? reg::setValue(key, name, value) : status;
}

// The development package key ships beside the programs, as bin/dashport-package.key.
std::string shippedPackageKey() {
    return (std::filesystem::path(platform::hostExecutable()).parent_path() / kShippedPackageKey)
        .string();
}

bool writeMachineDefaults(std::string& error) {
    reg::Key suite;
    reg::Status status = reg::createKey(reg::Root::LocalMachine, kSuiteKey, suite);
    const struct {
        const char* name;
        reg::Value value;
    } defaults[] = {
        {"InstDir", reg::Value::string((platform::machineRoot() / "Tamsuite").string())},
        {"tracelevel", reg::Value::dword(1)},
        {"tracemasks", reg::Value::string("")},
        {"tracefilemin", reg::Value::dword(100000)},
        {"tracefilemax", reg::Value::dword(500000)},
        {"tracefiletime", reg::Value::dword(10000)},
    };
    // The first status that is not Ok stops the loop and is reported; this includes a failure to
    // create the key.
    for (const auto& entry : defaults) {
        if (status != reg::Status::Ok) break;
        status = setDefault(suite, entry.name, entry.value);
    }
    if (status == reg::Status::Ok) return true;
    error = registryFailure("cannot write the machine settings", status);
    return false;
}

}  // namespace

bool InstallPackageKey(const std::string& shippedKey) {
    reg::Key component;
    if (reg::createKey(reg::Root::LocalMachine, kComponentKey, component) != reg::Status::Ok)
        return false;
    reg::Value named;
    // A key file that is already named wins: nothing is copied, even if the named file differs
    // from the shipped one.
    if (reg::queryValue(component, kPackageKeyFileValue, named) == reg::Status::Ok) return true;
    std::filesystem::path installed = platform::machineRoot() / "Tamsuite" / "package.key";
    std::error_code failure;
    std::filesystem::create_directories(installed.parent_path(), failure);
    // When no value names a key, a leftover package.key at this path is replaced.
    if (!std::filesystem::copy_file(shippedKey, installed,
                                    std::filesystem::copy_options::overwrite_existing, failure))
        return false;
    // The component refuses a key file that others could write; nobody else needs to read it.
    if (::chmod(installed.c_str(), 0600) != 0) return false;
    return reg::setValue(component, kPackageKeyFileValue, reg::Value::string(installed.string())) ==
           reg::Status::Ok;
}

bool PrepareRoot(std::string& error) {
    // The whole set-up reaches each hive in one update: a root is set up completely or not at all.
    reg::Transaction transaction;
    // The built library is registered through the COM runtime; lastLoadError adds the loader's
    // reason when it has one.
    if (!componentRegistered()) {
        std::string component = builtComponent();
        HRESULT hr = platform::com::registerServer(component);
        if (FAILED(hr)) {
            error = "cannot register " + component;
            if (!platform::com::lastLoadError().empty()) error += ": " + platform::com::lastLoadError();
            return false;
        }
    }
    // Defaults come first, then skins, then the key; the skin copy cannot fail the set-up.
    if (!writeMachineDefaults(error)) return false;
    installSkin();
    if (!InstallPackageKey(shippedPackageKey())) {
        error = "cannot install the package key " + shippedPackageKey();
        return false;
    }
    // Only the commit writes the hives; for I/O or malformed errors the failure carries the
    // registry's message.
    if (reg::Status status = transaction.commit(); status != reg::Status::Ok) {
        error = registryFailure("cannot set up the registry", status);
        return false;
    }
    return true;
}
