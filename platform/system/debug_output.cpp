#include "platform/system/debug_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Recursive, so that a capture may itself write debug output; held while delivering, so that a
// capture that has been removed is never called again and lines never interleave.
std::recursive_mutex sinkMutex;
std::function<void(std::string_view)> captureSink;

bool stderrEnabled() {
    const char* flag = std::getenv("DASHPORT_DEBUG_OUTPUT");
    return flag && std::strcmp(flag, "1") == 0;
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

void debugOutput(std::string_view text) {
    std::lock_guard lock(sinkMutex);
    if (captureSink) captureSink(text);
    if (stderrEnabled()) writeAll(STDERR_FILENO, text);
}

void setDebugOutputCapture(std::function<void(std::string_view)> capture) {
    std::lock_guard lock(sinkMutex);
    captureSink = std::move(capture);
}

}  // namespace platform
