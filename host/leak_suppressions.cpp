// Fontconfig keeps its configuration and font cache for the whole process and never frees
// them; LeakSanitizer (the sanitizer build) would report them as leaks at exit and fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
