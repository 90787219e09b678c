#include "core/resource_module.h"

#include "platform/system/debug_output.h"

namespace {

// Unloaded by the process-detach step, never by static destruction.
platform::Library& resourceLibrary() {
    static auto* library = new platform::Library;
    return *library;
}

}  // namespace

bool LoadResourceModule() {
    const std::string path =
        platform::moduleFolder(reinterpret_cast<const void*>(&LoadResourceModule)) + "guidp_res.so";
    std::string error;
    resourceLibrary() = platform::Library::load(path, &error);
    if (!resourceLibrary().isLoaded()) {
        platform::debugOutput("guidashport: cannot load the resource library " + path + ": " + error +
                              "\n");
        return false;
    }
    return true;
}

void UnloadResourceModule() { resourceLibrary().unload(); }

const platform::Library& ResourceModule() { return resourceLibrary(); }
