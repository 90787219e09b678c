#include "platform/display/display.h"

#include <mutex>

#include "platform/display/headless.h"

namespace platform::display {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Display> display = std::make_shared<HeadlessDisplay>();
};

// Never destroyed: windows may go while static objects are torn down.
Installed& installed() {
    static auto* instance = new Installed;
    return *instance;
}

}  // namespace

std::shared_ptr<Display> current() {
    std::lock_guard guard(installed().mutex);
    return installed().display;
}

void install(std::shared_ptr<Display> display) {
    std::lock_guard guard(installed().mutex);
    installed().display = display ? std::move(display) : std::make_shared<HeadlessDisplay>();
}

}  // namespace platform::display
