// dashport-regsvr: registers a COM server library into the HKEY_CLASSES_ROOT of a root.
//   dashport-regsvr [--root DIR] [-u] LIBRARY

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/com/runtime.h"
#include "platform/system/roots.h"

namespace {

// Prints the usage on standard error and returns exit status 2, which main returns for every
// argument it cannot take.
int usage() {
    std::fprintf(stderr, "usage: dashport-regsvr [--root DIR] [-u] LIBRARY\n"
                         "  registers (or with -u unregisters) a COM server library\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::string library;
    // Arguments are read in order, so --root takes effect at once; --root without a value, any
    // other dash argument or a second library falls through to the usage.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            platform::setRoot(argv[++i]);
        } else if (arg == "-u") {
            unregister = true;
        } else if (!arg.empty() && arg[0] != '-' && library.empty()) {
            library = arg;
        } else {
            return usage();
        }
    }
    if (library.empty()) return usage();
    std::error_code ec;
    // The error_code overload does not throw; the absolute path is what gets registered and
    // printed.
    std::string path = std::filesystem::absolute(library, ec).string();
    HRESULT hr = unregister ? platform::com::unregisterServer(path)
                            : platform::com::registerServer(path);
    // The failing HRESULT is shown in hex, followed by the last load error after ': ' only when
    // there is one.
    if (FAILED(hr)) {
        std::fprintf(stderr, "dashport-regsvr: %s failed (0x%08X)%s%s\n",
                     unregister ? "unregistration" : "registration", static_cast<unsigned>(hr),
                     platform::com::lastLoadError().empty() ? "" : ": ",
                     platform::com::lastLoadError().c_str());
        return 1;
    }
    std::printf("%s %s\n", unregister ? "unregistered" : "registered", path.c_str());
    return 0;
}
