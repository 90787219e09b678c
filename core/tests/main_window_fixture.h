/*
 * Builds a MainWindow before each test from logging content parts and the fakes of fake_host.h.
 * Trace output, a virtual clock and a per-process temporary root are redirected for the test, and
 * all of it is undone after. SetUp clears the event log before the window is constructed, so
 * anything construction logs is kept. TearDown destroys the window first and drains the event
 * loop, and only then restores the logger, trace settings, clock and root. Tests call Create or
 * CreateReady themselves; SetUp only constructs the object and hands out the host objects.
 */
#pragma once
// The main window on its own, linked from the component's library: fake host objects, content
// parts that log what the window tells them, a trace logger that logs its lines, virtual time
// and a fresh root. Everything observable lands in fake::events() in order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/main_window.h"
#include "core/resource_module.h"
#include "core/tests/fake_host.h"
#include "core/window_messages.h"
#include "platform/system/clock.h"
#include "platform/system/roots.h"
#include "platform/user/event_loop.h"
#include "platform/user/input.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "support/trace_channel.h"
#include "support/trace_logger.h"

namespace testing_main_window {

// When the variable is unset this is relative to the working directory: builtLibrary("x.so") gives
// "build/lib/x.so".
inline std::string builtLibrary(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/lib/" + name;
}

class LoggingNotifications final : public NotificationArea {
public:
    bool Init(HWND, ViewFrame&) override {
        fake::events().add("notifications init");
        return true;
    }
    void FrameLoaded(const std::string& name) override {
        fake::events().add("notifications loaded " + name);
    }
    void FrameUnloaded(const std::string& name) override {
        fake::events().add("notifications unloaded " + name);
    }
    void SetActive(bool active) override {
        fake::events().add(std::string("notifications active ") + (active ? "1" : "0"));
    }
    void Shutdown() override { fake::events().add("notifications shutdown"); }
};

class LoggingTeaser final : public Teaser {
public:
    void Init(HWND, ViewFrame&, platform::ComPtr<IAccessModeProfile>) override {
        fake::events().add("teaser init");
    }
    void FrameLoaded(const std::string& name) override {
        fake::events().add("teaser loaded " + name);
    }
    void Shutdown() override { fake::events().add("teaser shutdown"); }
};

class SwitchedInfoPage final : public InfoPage {
public:
    // Keeps a reference to the fixture's stampChanged_, so a test changes the answer by assigning
    // that flag, even after the window exists.
    explicit SwitchedInfoPage(bool& stampChanged) : stampChanged_(stampChanged) {}
    bool StampChanged() override { return stampChanged_; }

private:
    bool& stampChanged_;
};

// Trace lines as events "trace LINE".
class LoggingTraceLogger final : public TraceLogger {
public:
    void Output(int32_t, const std::string& line, time_t) override {
        fake::events().add("trace " + line);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded once per suite, not once per test.
        ASSERT_TRUE(LoadResourceModuleFrom(builtLibrary("guidp_res.so")));
    }

    void SetUp() override {
        // The process id keeps test processes that run at the same time apart; remove_all clears
        // anything an earlier run with the same id left behind.
        root_ = std::filesystem::temp_directory_path() /
                ("dashport-mainwindow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        platform::setRoot(root_);
        platform::clock::useVirtual(1000, 0);
        // The old logger is kept so that TearDown can put it back.
        previousLogger_ = InstallTraceLogger(std::make_unique<LoggingTraceLogger>());
        SetTraceLevel(kTraceLevelDebug);
        EnableAllTraceChannels();
        fake::events().clear();

        ContentParts parts;
        parts.notifications = std::make_unique<LoggingNotifications>();
        parts.teaser = std::make_unique<LoggingTeaser>();
        parts.infoPage = std::make_unique<SwitchedInfoPage>(stampChanged_);
        window_ = std::make_unique<MainWindow>(&module_, std::move(parts));
        HostObjects& host = window_->Host();
        // Raw pointers to fixture members; the fakes are declared before window_ and so outlive
        // it.
        host.kernel = &kernel_;
        host.settings = &kernel_.settings;
        host.userKey = 7;
        host.accessProfile = &profile_;
        host.dialer = &dialer_;
        host.autoDialer = &autoDialer_;
        HandOutHostObjects(*window_);
    }

    // The window's parts get their host objects as the component's first show hands them out.
    static void HandOutHostObjects(MainWindow& window) {
        // Each part gets its host objects here, after any replacement of Host(), because the parts
        // keep their own copies.
        const HostObjects& host = window.Host();
        window.Status().SetDialer(host.dialer);
        window.Menus().Attach(host.settings, host.accessProfile, host.autoDialer, &window.Status(),
                              host.userKey);
        window.Info().Attach(host.settings, host.userKey);
    }

    void TearDown() override {
        // The window goes first, while the logger, clock and root are still the test's, so its
        // shutdown traces and releases reach the log.
        window_.reset();
        platform::user::deactivateApplication();
        // Handles whatever destruction and deactivation queued before the logger is swapped back.
        platform::user::runUntilIdle();
        InstallTraceLogger(std::move(previousLogger_));
        ResetTraceSettings();
        platform::clock::useReal();
        platform::setRoot({});
        std::filesystem::remove_all(root_);
    }

    void Create() {
        ASSERT_TRUE(window_->Create());
        ASSERT_TRUE(window_->Exists());
    }

    // Created, and the layout page's main frame reported loaded: positioned, clock running,
    // splash gone, everything queued meanwhile handled.
    void CreateReady() {
        Create();
        // sendMessage handles the layout-loaded message at once; runUntilIdle then processes what
        // that handling posted.
        platform::user::sendMessage(hwnd(), kMainViewLoadedMessage, 0, 0);
        platform::user::runUntilIdle();
    }

    HWND hwnd() const { return window_->Window(); }

    // The events that start with `prefix`, in order.
    static std::vector<std::string> EventsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& event : fake::events().all())
            if (event.rfind(prefix, 0) == 0) found.push_back(event);
        return found;
    }

    fake::Kernel kernel_;
    fake::Profile profile_;
    fake::Dialer dialer_;
    fake::AutoDialer autoDialer_;
    bool stampChanged_ = false;
    platform::ModuleCounter module_;
    std::unique_ptr<MainWindow> window_;

private:
    std::filesystem::path root_;
    std::unique_ptr<TraceLogger> previousLogger_;
};

}  // namespace testing_main_window
