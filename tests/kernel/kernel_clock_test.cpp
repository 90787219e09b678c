// The kernel's clock in scripted runs: its own timers and the window system's fire on virtual
// time in the order of their due times.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kernel.h"
#include "platform/system/clock.h"
#include "platform/user/event_loop.h"
#include "platform/user/messaging.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace {

using namespace platform;

// A message of the probe's own; its handler notes it and then schedules kernel work due at the
// current tick.
constexpr UINT kAddKernelWork = WM_USER + 1;

struct Probe {
    uint32_t start = 0;
    std::vector<std::string> events;
    Kernel* kernel = nullptr;

    void note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(clock::tickCount() - start));
    }
};

// One shared instance, so that the window procedure and the capture-free kernel callbacks can all
// record into it; SetUp resets it before each test.
Probe& probe() {
    static Probe instance;
    return instance;
}

// A WM_TIMER is noted as "window". kAddKernelWork is noted as "message" and adds kernel work that
// notes "kernel" when it runs.
LRESULT probeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        probe().note("window");
        return 0;
    }
    if (message == kAddKernelWork) {
        probe().note("message");
        probe().kernel->At(clock::tickCount(), [] { probe().note("kernel"); });
        return 0;
    }
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

class KernelClock : public ::testing::Test {
protected:
    void SetUp() override {
        clock::useVirtual();
        // The class is registered once per process, and every later test reuses it under the same
        // name.
        static const bool registered = [] {
            user::WindowClass probeClass;
            probeClass.className = "KernelClockProbe";
            probeClass.windowProc = probeProc;
            return user::registerClass(probeClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window_ =
            user::createWindow(0, "KernelClockProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // The start is set to the current virtual tick, so each noted offset counts from the
        // beginning of the test.
        probe() = Probe{clock::tickCount(), {}, &kernel_};
    }
    void TearDown() override {
        user::destroyWindow(window_);
        // The window's remaining messages are handled while the clock is still virtual.
        user::runUntilIdle();
        clock::useReal();
    }

    Kernel kernel_;
    HWND window_ = nullptr;
};

// The window timer fires every 250 ms, at 250, 500, 750 and 1000; kernel work is due at 300 and
// 700. Merged by due time, this gives the expected order.
TEST_F(KernelClock, AdvanceFiresBothKindsOfTimersInDueOrder) {
    ASSERT_NE(user::setTimer(window_, 1, 250), 0u);
    kernel_.At(probe().start + 300, [] { probe().note("kernel"); });
    kernel_.At(probe().start + 700, [] { probe().note("kernel"); });
    kernel_.Advance(1000);
    EXPECT_EQ(probe().events,
              (std::vector<std::string>{"window@250", "kernel@300", "window@500", "kernel@700",
                                        "window@750", "window@1000"}));
    EXPECT_EQ(clock::tickCount() - probe().start, 1000u);
}

TEST_F(KernelClock, PumpHandlesMessagesAndTheKernelWorkTheyMake) {
    user::postMessage(window_, kAddKernelWork, 0, 0);
    // The posted message runs first, and the kernel work it adds is due at the unchanged virtual
    // tick, so it runs in the same call at offset 0.
    kernel_.RunDueNow();
    EXPECT_EQ(probe().events, (std::vector<std::string>{"message@0", "kernel@0"}));
}

TEST_F(KernelClock, AdvanceReachesItsTargetWithNothingDue) {
    kernel_.Advance(5000);
    EXPECT_EQ(clock::tickCount() - probe().start, 5000u);
    EXPECT_TRUE(probe().events.empty());
}

// On the real clock, the interactive kernel's timer must fire through waitMessage and pump alone,
// since the test never calls Advance or RunDueNow.
TEST_F(KernelClock, OnScreenItsTimersRunFromTheWindowSystemsLoop) {
    clock::useReal();
    kernel_.SetInteractive(true);
    bool ran = false;
    kernel_.At(clock::tickCount() + 20, [&ran] { ran = true; });
    // What an outer loop does: wait for the thread's next message, handle it. At most 10 s.
    for (int turn = 0; turn < 200 && !ran; ++turn) {
        user::waitMessage(50);
        user::pump();
    }
    kernel_.SetInteractive(false);
    EXPECT_TRUE(ran);
}

}  // namespace
