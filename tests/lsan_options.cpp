// LeakSanitizer's options for a program of the sanitizer build: the suppression list of the
// source tree, so that every test and the kernel leave out the same library caches.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" DASHPORT_LSAN_SUPPRESSIONS;
}
