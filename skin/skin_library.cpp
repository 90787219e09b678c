#include "skin/skin_library.h"

namespace skin {

platform::Library LoadSkinLibrary() {
    constexpr const char* kName = "gui_res.so";
    platform::Library beside =
        platform::Library::load(kName, nullptr, reinterpret_cast<const void*>(&LoadSkinLibrary));
    if (beside.isLoaded()) return beside;
    // A program that links the component statically keeps it in another folder than its
    // libraries.
    return platform::Library::load(kName);
}

}  // namespace skin
