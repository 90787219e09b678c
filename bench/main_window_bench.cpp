// The start window on the headless display: how long from the kernel's ShowDashport until the
// window stands shown and painted once the layout page reported its main frame (WM_APP + 1),
// and what one full repaint of the window (frame, menu bar, view frame, status bar) costs.
//
// The component is linked in, its resource library loaded from the build's lib folder
// (DASHPORT_BUILD_DIR, else beside the benchmark's bin folder). Each run uses a fresh root in
// the temporary folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/gui_dashport.h"
#include "core/resource_module.h"
#include "core/tests/fake_host.h"
#include "core/window_messages.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object.h"
#include "platform/system/roots.h"
#include "platform/user/event_loop.h"
#include "platform/user/messaging.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace fs = std::filesystem;
using platform::ComPtr;

namespace {

std::string ResourceLibraryPath() {
    if (const char* build = std::getenv("DASHPORT_BUILD_DIR"))
        return std::string(build) + "/lib/guidp_res.so";
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/guidp_res.so")
        .string();
}

class BenchRoot {
public:
    BenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "dashport-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        platform::setRoot(path_);
    }
    ~BenchRoot() {
        platform::setRoot({});
        std::error_code error;
        fs::remove_all(path_, error);
    }

private:
    fs::path path_;
};

// The kernel's objects, as the component gets them.
struct Host {
    fake::Kernel kernel;
    fake::Profile profile;
    fake::Dialer dialer;
    fake::AutoDialer autoDialer;

    HRESULT Show(IUIDashport& dashport) {
        profile.AddRef();
        dialer.AddRef();
        autoDialer.AddRef();
        return dashport.ShowDashport(&kernel, &profile, &dialer, &autoDialer, 1);
    }
};

platform::ModuleCounter module;

ComPtr<IUIDashport> NewComponent() {
    static platform::ClassFactory<GUIDashport, true> factory(module);
    ComPtr<IUIDashport> dashport;
    factory.CreateInstance(nullptr, IID_IUIDashport, dashport.outVoid());
    return dashport;
}

HWND MainWindowOf(IUIDashport& dashport) {
    uint32_t window = 0;
    return SUCCEEDED(dashport.GetMainWindow(&window)) ? windowFromValue(window) : nullptr;
}

bool Setup(benchmark::State& state) {
    if (LoadResourceModuleFrom(ResourceLibraryPath())) return true;
    state.SkipWithError("the resource library guidp_res.so cannot be loaded");
    return false;
}

// ShowDashport, the layout page's "mainView" loaded, everything handled: the window is placed,
// shown, activated and painted. The component object is made and released outside the time.
void BM_ShowUntilShown(benchmark::State& state) {
    if (!Setup(state)) return;
    BenchRoot root;
    Host host;
    for (auto _ : state) {
        ComPtr<IUIDashport> dashport = NewComponent();
        fake::events().clear();
        const auto start = std::chrono::steady_clock::now();
        host.Show(*dashport);
        HWND window = MainWindowOf(*dashport);
        platform::user::sendMessage(window, kMainViewLoadedMessage, 0, 0);
        platform::user::runUntilIdle();
        const auto end = std::chrono::steady_clock::now();
        if (!platform::user::isWindowVisible(window)) {
            state.SkipWithError("the window is not shown");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        dashport.reset();
        platform::user::runUntilIdle();
    }
}
BENCHMARK(BM_ShowUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole window invalidated and painted again, its frame and menu bar included.
void BM_FullRepaint(benchmark::State& state) {
    if (!Setup(state)) return;
    BenchRoot root;
    Host host;
    ComPtr<IUIDashport> dashport = NewComponent();
    host.Show(*dashport);
    HWND window = MainWindowOf(*dashport);
    platform::user::sendMessage(window, kMainViewLoadedMessage, 0, 0);
    platform::user::runUntilIdle();
    for (auto _ : state) {
        platform::user::invalidateRect(window, nullptr, true);
        platform::user::sendMessage(window, WM_NCPAINT, 1, 0);
        platform::user::updateWindow(window);
    }
    RECT rect{};
    platform::user::getClientRect(window, &rect);
    state.counters["client_pixels"] = static_cast<double>(rect.right) * rect.bottom;
    dashport.reset();
    platform::user::runUntilIdle();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
