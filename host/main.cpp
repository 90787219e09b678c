// dashport-kernel: the simulated kernel that hosts the start window.
//   dashport-kernel [--root DIR] [--script FILE|- [--trace-reads] | --screenshot FILE]
// The root holds the registry hives and the data folders (default: DASHPORT_ROOT). Without a
// script the start window opens on the screen; without a screen the demonstration script runs
// headless and leaves a screenshot.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "host/kernel.h"
#include "host/on_screen.h"
#include "host/root_setup.h"
#include "host/script_runner.h"
#include "host/transcript.h"
#include "platform/system/clock.h"
#include "platform/system/roots.h"

namespace {

// Prints the options and returns 2, the same status main uses for a script it cannot open.
int usage() {
    std::fprintf(stderr,
                 "usage: dashport-kernel [--root DIR] [--script FILE [--trace-reads] | "
                 "--screenshot FILE]\n"
                 "  --root DIR      machine and user state under DIR (default: $DASHPORT_ROOT)\n"
                 "  --script FILE   run a script on virtual time; FILE - reads standard input;\n"
                 "                  without it the start window opens on the screen\n"
                 "  --trace-reads   also print the component's reads of host objects\n"
                 "  --screenshot FILE  on the screen: once the start window shows its pages,\n"
                 "                  write a PNG of it to FILE and end\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    std::string screenshot;
    // An option that needs a value but comes last, or any unknown word, ends with the usage
    // status.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--root") && i + 1 < argc) {
            // The root is set as soon as it is read, before anything looks at the registry or the
            // data folders.
            platform::setRoot(argv[++i]);
        } else if (!std::strcmp(arg, "--script") && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (!std::strcmp(arg, "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(arg, "--trace-reads")) {
            transcript().SetTraceReads(true);
        } else {
            return usage();
        }
    }
    // Without a script the root is set up and the screen tried first; RunOnScreen returns false
    // only when no screen opens, and then the headless demonstration runs instead.
    if (scriptPath.empty()) {
        std::string error;
        if (!PrepareRoot(error)) {
            std::fprintf(stderr, "dashport-kernel: %s\n", error.c_str());
            return 1;
        }
        int status = 0;
        if (RunOnScreen(status, screenshot)) return status;
        return RunHeadlessDemo();
    }

    std::ifstream file;
    // A script named '-' is read from standard input, so no file is opened.
    if (scriptPath != "-") {
        file.open(scriptPath);
        // The script is checked before the root is set up, so a wrong path ends with 2 and leaves
        // the root as it was.
        if (!file) {
            std::fprintf(stderr, "dashport-kernel: cannot open %s\n", scriptPath.c_str());
            return 2;
        }
    }
    std::istream& script = scriptPath == "-" ? std::cin : file;

    std::string error;
    if (!PrepareRoot(error)) {
        std::fprintf(stderr, "dashport-kernel: %s\n", error.c_str());
        return 1;
    }
    // Virtual time is chosen before the kernel exists, so everything the kernel and component
    // start runs on the virtual clock.
    platform::clock::useVirtual();
    Kernel kernel;
    if (!kernel.CreateComponent(error)) {
        std::fprintf(stderr, "dashport-kernel: %s\n", error.c_str());
        return 1;
    }
    // The name prefixes error messages as 'name:line:'; standard input shows as stdin.
    return RunScript(kernel, script, scriptPath == "-" ? "stdin" : scriptPath);
}
