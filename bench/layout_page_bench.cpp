// Time from ShowDashport to the start window showing its pages in WebKitGTK, on a virtual X
// server, against a bare WebKitGTK view loading the same layout page in the same run (peer).
// Goal: at most 1.2 times the bare view. Each side runs several times, alternating; medians.
//
// "Shown" for the component: the kernel has heard that the window is shown (the layout page's
// main frame reported itself loaded and the window was laid out), and neither the layout page
// nor the key visual is loading any more. For the bare view: its load has finished.

#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/kernel.h"
#include "host/root_setup.h"
#include "host/transcript.h"
#include "host/window_commands.h"
#include "platform/browser/browser.h"
#include "platform/display/gtk_display.h"
#include "platform/system/roots.h"
#include "platform/user/event_loop.h"
#include "tests/onscreen/xvfb_server.h"

namespace {

namespace browser = platform::browser;
namespace gtk = platform::display::gtk;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr uint32_t kTimeout = 60000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ShowDashport until the window shows its loaded pages; negative when it did not.
double timeDashport() {
    Kernel kernel;
    std::string error;
    if (!kernel.CreateComponent(error)) {
        std::fprintf(stderr, "layout_page_bench: %s\n", error.c_str());
        return -1;
    }
    const auto start = Clock::now();
    kernel.Show(1);
    const bool shown = gtk::runUntil(
        [&] {
            HWND main = MainWindowOf(kernel);
            return kernel.IsWindowShown() && main &&
                   !browser::busy(browser::findBrowser(main, "main")) &&
                   !browser::busy(browser::findBrowser(main, "keyvisual"));
        },
        kTimeout);
    const double elapsed = millisecondsSince(start);
    kernel.ReleaseComponent();
    platform::user::runUntilIdle();
    return shown ? elapsed : -1;
}

// The peer: a web view in a window of its own loading the same page, whose window.external
// takes every call and does nothing.
double timeBareView(const std::string& uri) {
    static const char* shim =
        "window.external = new Proxy({}, {get: function () { return function () { return 0; }; "
        "}});";
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(shim, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
    g_object_unref(content);
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    gtk_window_set_default_size(GTK_WINDOW(window), 636, 294);
    gtk_container_add(GTK_CONTAINER(window), view);
    bool finished = false;
    g_signal_connect(view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                     }),
                     &finished);
    const auto start = Clock::now();
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.c_str());
    const bool loaded = gtk::runUntil([&] { return finished; }, kTimeout);
    const double elapsed = millisecondsSince(start);
    gtk_widget_destroy(window);
    return loaded ? elapsed : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    if (XvfbServer::findProgram().empty()) {
        std::fprintf(stderr, "layout_page_bench: Xvfb is not installed\n");
        return 1;
    }
    XvfbServer server;
    std::string error;
    if (!server.start(1024, 768, 10000, error)) {
        std::fprintf(stderr, "layout_page_bench: %s\n", error.c_str());
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    if (!gtk::open()) {
        std::fprintf(stderr, "layout_page_bench: GTK cannot open %s\n", server.display().c_str());
        return 1;
    }
    const auto root =
        std::filesystem::temp_directory_path() / ("dashport-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    platform::setRoot(root);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    transcript().SetOutput(quiet);
    if (!PrepareRoot(error)) {
        std::fprintf(stderr, "layout_page_bench: %s\n", error.c_str());
        return 1;
    }
    gchar* uri = g_filename_to_uri(
        (root / "machine/ProgramData/Orvanto/Orvanto_Software_5/Tamsuite/Oberfläche/standard/"
                "vexa50.htm")
            .c_str(),
        nullptr, nullptr);
    const std::string layoutUri = uri;
    g_free(uri);

    // One of each first, so that both start with the web process's caches warm.
    timeDashport();
    timeBareView(layoutUri);
    std::vector<double> dashport, bare;
    for (int i = 0; i < kRuns; ++i) {
        dashport.push_back(timeDashport());
        bare.push_back(timeBareView(layoutUri));
    }
    transcript().SetOutput(stdout);
    std::fclose(quiet);
    platform::setRoot({});
    std::filesystem::remove_all(root);
    if (*std::min_element(dashport.begin(), dashport.end()) < 0 ||
        *std::min_element(bare.begin(), bare.end()) < 0) {
        std::fprintf(stderr, "layout_page_bench: a page did not load within a minute\n");
        return 1;
    }
    const double ours = median(dashport), peer = median(bare);
    std::printf("layout page shown (median of %d, under Xvfb):\n", kRuns);
    std::printf("  ShowDashport to the pages shown   %8.1f ms\n", ours);
    std::printf("  bare WebKitGTK view (peer)        %8.1f ms\n", peer);
    std::printf("  ratio %.2f (goal: at most 1.20)\n", ours / peer);
    // Nothing may reach the X server after it has gone.
    gdk_display_sync(gdk_display_get_default());
    return 0;
}
