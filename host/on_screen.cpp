/*
 * Runs the start window on a real GTK screen or, without one, plays the built-in demonstration
 * script headless. RunOnScreen creates the component, shows it and hands control to the GTK loop
 * until the component asks to end or none of its top-level windows stays visible. With a
 * screenshot path it instead waits for the pages to load and paint, then writes a PNG. Either way
 * the component is released and pending work is run before returning. RunHeadlessDemo plays the
 * demonstration on virtual time and requires that it recorded a screenshot.
 */
#include "host/on_screen.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "host/demo_script.h"
#include "host/kernel.h"
#include "platform/browser/browser.h"
#include "host/script_runner.h"
#include "host/window_commands.h"
#include "platform/display/gtk_display.h"
#include "platform/system/clock.h"
#include "platform/user/event_loop.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace {

// Reports the reason on stderr and yields exit status 1.
int fail(const std::string& reason) {
    std::fprintf(stderr, "dashport-kernel: %s\n", reason.c_str());
    return 1;
}

// Whether the component's main window exists and a top-level window (it, or a dialog) is shown.
bool anyWindowShown(Kernel& kernel) {
    using namespace platform::user;
    HWND main = MainWindowOf(kernel);
    if (main == nullptr) return false;
    // Walks main's sibling list from its first entry, so the main window and its dialogs are all
    // checked.
    for (HWND hwnd = getWindow(main, GW_HWNDFIRST); hwnd != nullptr;
         hwnd = getWindow(hwnd, GW_HWNDNEXT)) {
        if (isWindowVisible(hwnd)) return true;
    }
    return false;
}

}  // namespace

// Waits until the window is shown and no page of it is loading any more, then until the pages
// had time to paint, and writes what the screen shows there.
bool TakeScreenshot(Kernel& kernel, const std::string& path, std::string& error) {
    namespace gtk = platform::display::gtk;
    // Ready once the kernel reports the window shown, GTK has it on screen, and neither the 'main'
    // nor the 'keyvisual' browser is busy.
    auto loaded = [&kernel] {
        HWND main = MainWindowOf(kernel);
        return kernel.IsWindowShown() && main && gtk::isShownOnScreen(main) &&
               !platform::browser::busy(platform::browser::findBrowser(main, "main")) &&
               !platform::browser::busy(platform::browser::findBrowser(main, "keyvisual"));
    };
    // Polled within the GTK loop for at most 60000 ms.
    if (!gtk::runUntil(loaded, 60000)) {
        error = "the start window did not show its pages within a minute";
        return false;
    }
    // A predicate that is never true runs the loop for the full 1500 ms, giving the loaded pages
    // time to paint before the capture.
    gtk::runUntil([] { return false; }, 1500);
    return gtk::writeScreenPng(MainWindowOf(kernel), path, &error);
}

bool RunOnScreen(int& status, const std::string& screenshot) {
    // False only here, before any kernel exists, so the caller can fall back to the headless
    // demonstration.
    if (!platform::display::gtk::open()) return false;
    Kernel kernel;
    std::string error;
    if (!kernel.CreateComponent(error)) {
        // From here on true is returned even on failure, with the failure in `status`, so main
        // does not run the demonstration as well.
        status = fail(error);
        return true;
    }
    kernel.SetInteractive(true);
    const HRESULT shown = kernel.Show(1);
    if (FAILED(shown)) {
        char code[16];
        // Formats the HRESULT's bits as eight hex digits; E_FAIL, for example, prints as
        // 0x80004005.
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(shown));
        status = fail(std::string("ShowDashport failed (") + code + ")");
        return true;
    }
    // Lets the work queued by showing the window run before the screen is checked.
    platform::user::runUntilIdle();
    if (!screenshot.empty()) {
        if (!TakeScreenshot(kernel, screenshot, error)) {
            status = fail("no screenshot: " + error);
        } else {
            std::printf("Screenshot: %s\n", screenshot.c_str());
            status = 0;
        }
        // The component is released and idle work drained before returning, as on the normal end
        // below.
        kernel.ReleaseComponent();
        platform::user::runUntilIdle();
        return true;
    }
    if (!anyWindowShown(kernel)) {
        status = fail("the component shows no window");
        return true;
    }
    // The GTK loop checks this predicate; it ends when the component requests the end or has no
    // visible window left.
    platform::display::gtk::run(
        [&kernel] { return kernel.EndRequested() || !anyWindowShown(kernel); });
    kernel.ReleaseComponent();
    platform::user::runUntilIdle();
    status = 0;
    return true;
}

int RunHeadlessDemo() {
    std::printf("dashport-kernel: no screen; the demonstration runs headless\n");
    platform::clock::useVirtual();
    Kernel kernel;
    std::string error;
    if (!kernel.CreateComponent(error)) return fail(error);
    std::istringstream script(DemoScript());
    const int status = RunScript(kernel, script, "demo.script");
    if (status != 0) return status;
    // A successful script is not enough: the demonstration must have written a screenshot, which
    // the screenshot command records only on success.
    if (kernel.LastScreenshot().empty()) return fail("the demonstration took no screenshot");
    std::printf("Screenshot: %s\n", kernel.LastScreenshot().c_str());
    return 0;
}
