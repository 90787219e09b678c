// LeakSanitizer's options for a program of the sanitizer build: the suppression list of the
// source tree, so that every test and the kernel leave out the same library caches.
#include <cstdlib>

extern "C" const char* __lsan_default_options() {
    return "suppressions=" DASHPORT_LSAN_SUPPRESSIONS;
}

namespace {

// GTK's bridge to the accessibility bus keeps what it sets up until exit, in blocks whose
// stacks the fast unwinder cuts off inside GLib, where no suppression can name the bridge.
// The programs of the sanitizer build do without it; GTK reads this when it starts.
[[gnu::constructor]] void withoutAccessibilityBridge() { setenv("NO_AT_BRIDGE", "1", 0); }

}  // namespace
