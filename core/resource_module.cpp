/*
 * Keeps the resource library in one function-local static and loads it either from beside the
 * component or from a given path; it then points the text loader at it. Unloading undoes these two
 * steps in reverse order. When loading fails, a message goes to debug output; its format comes
 * from the component's own string table.
 */
#include "core/resource_module.h"

#include "platform/system/debug_output.h"
#include "support/format_string.h"
#include "support/texts.h"

namespace {

// Unloaded by the process-detach step.
platform::Library& resourceLibrary() {
    static platform::Library library;
    return library;
}

// The message from the component's own string table, which holds only this text.
std::string MissingResourcesMessage(const std::string& path) {
    // The component is loaded again by its own path just to read text 1; if that text is missing,
    // the message is only the path.
    const void* self = reinterpret_cast<const void*>(&LoadResourceModule);
    platform::Library component = platform::Library::load(platform::modulePath(self));
    std::string format;
    if (!LoadText(format, 1, &component)) format = "%s";
    return FormatString(format.c_str(), path.c_str());
}

}  // namespace

bool LoadResourceModule() {
    return LoadResourceModuleFrom(
        platform::moduleFolder(reinterpret_cast<const void*>(&LoadResourceModule)) +
        "guidp_res.so");
}

bool LoadResourceModuleFrom(const std::string& path) {
    std::string error;
    // The assignment replaces any library loaded before.
    resourceLibrary() = platform::Library::load(path, &error);
    if (!resourceLibrary().isLoaded()) {
        platform::debugOutput(MissingResourcesMessage(path) + " (" + error + ")\n");
        return false;
    }
    SetTextModule(&resourceLibrary());
    return true;
}

void UnloadResourceModule() {
    // Texts stop using the library before it is unloaded.
    SetTextModule(nullptr);
    resourceLibrary().unload();
}

const platform::Library& ResourceModule() { return resourceLibrary(); }
