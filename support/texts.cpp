/*
 * Keeps a process-wide default library for texts in an atomic pointer and loads numbered strings
 * from it or from a given library, cutting each at its first zero byte; FormatText formats a
 * loaded text printf-style.
 */
#include "support/texts.h"

#include <atomic>
#include <cstdarg>

#include "platform/resources/resources.h"
#include "support/format_string.h"

namespace {

// Null until SetTextModule is called; while it is null, LoadText without a module fails.
std::atomic<const platform::Library*> textModule{nullptr};

}  // namespace

void SetTextModule(const platform::Library* module) { textModule = module; }

const platform::Library* TextModule() { return textModule; }

bool LoadText(std::string& text, uint32_t id, const platform::Library* module) {
    text.clear();
    if (!module) module = textModule;
    if (!module || !module->isLoaded()) return false;
    // The block is looked up first, so a missing block answers at once.
    if (!platform::resources::stringBlockSize(*module, id)) return false;
    std::string loaded;
    if (!platform::resources::loadString(*module, id, loaded)) return false;
    if (auto zero = loaded.find('\0'); zero != std::string::npos) loaded.resize(zero);
    text = std::move(loaded);
    return true;
}

void FormatText(std::string& text, uint32_t id, ...) {
    std::string format;
    // On a missing text `text` is left as it was, since only the local `format` was cleared.
    if (!LoadText(format, id)) return;
    va_list args;
    va_start(args, id);
    text = FormatStringV(format.c_str(), args);
    va_end(args);
}
