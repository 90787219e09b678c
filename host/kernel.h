#pragma once
// The simulated kernel: it owns the connection, the users and the access profiles, hands the
// component its host objects and reports connection changes to it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/user_store.h"
#include "idl/dashport.h"
#include "idl/kernel.h"
#include "platform/com/com_ptr.h"

struct AccessProfiles {
    std::vector<std::string> names{"Standard"};
    std::string current = "Standard";
    size_t enumerationPosition = 0;
    // "i2AccessDeviceType": VT_I2 when it fits in 16 bits, else VT_I4 (the reader keeps the low
    // 16 bits).
    int32_t deviceType = 1;
};

struct DialerState {
    EGuiOnlineState state = EGUI_OFFLINE;
    uint32_t dialDelayMs = 3000;
    uint32_t traffic[4] = {0, 0, 0, 0};
    uint64_t dialGeneration = 0;  // a hang-up cancels the pending completion of a dial
};

class Kernel {
public:
    Kernel();
    ~Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // Creates GUIDashport through the COM runtime; false with a reason when that fails.
    bool CreateComponent(std::string& error);
    void ReleaseComponent();
    IUIDashport* Dashport() const { return dashport_.get(); }
    IUIKernelSupport* Support() const { return support_.get(); }

    // ShowDashport with the kernel's four objects.
    HRESULT Show(int32_t topWindow);

    // Connection: dial reports connecting now and online after the dial delay.
    void Dial();
    void HangUp();
    void SetOnlineState(EGuiOnlineState state);  // reports the state to the component
    // On screen, on the real clock: addresses open with the desktop's opener and the kernel's
    // timers run from the window system's loop. One interactive kernel per process.
    void SetInteractive(bool on);
    void StartApplication(const std::string& application, const std::string& arguments);
    void RequestEnd() { endRequested_ = true; }
    bool EndRequested() const { return endRequested_; }
    // The component said that its window is shown (Notify 9).
    void WindowShown() { windowShown_ = true; }
    bool IsWindowShown() const { return windowShown_; }

    // Work due at a tick of the platform clock (kernel timers), run by RunDue in order; returns
    // how many ran.
    void At(uint32_t tick, std::function<void()> work);
    size_t RunDue();
    // Everything due now, on both sides: the window system's messages and timers and the
    // kernel's timers, until neither has anything left.
    void RunDueNow();
    // Moves virtual time forward by `ms`; the kernel's timers and the window system's run at
    // their due times, in the order of those times.
    void Advance(uint32_t ms);

    // The file the last screenshot went to; empty when none was taken.
    const std::string& LastScreenshot() const { return lastScreenshot_; }
    void SetLastScreenshot(const std::string& path) { lastScreenshot_ = path; }

    UserStore users;
    AccessProfiles profiles;
    DialerState dialer;
    std::string deviceText = "Modem";
    HRESULT autoDialerState = kAutoDialerOn;
    HRESULT queryState = 1;

    platform::ComPtr<IKernel> kernelObject;
    platform::ComPtr<IUnknown> settingsObject;
    platform::ComPtr<IAccessModeProfile> profileObject;
    platform::ComPtr<IDialer> dialerObject;
    platform::ComPtr<IAutoDialer> autoDialerObject;

private:
    struct Timer {
        uint32_t due;
        uint64_t order;
        std::function<void()> work;
    };
    bool nextDue(uint32_t now, size_t& index) const;

    platform::ComPtr<IUIDashport> dashport_;
    platform::ComPtr<IUIKernelSupport> support_;
    std::vector<Timer> timers_;
    uint64_t timerOrder_ = 0;
    bool endRequested_ = false;
    bool windowShown_ = false;
    bool interactive_ = false;
    std::string lastScreenshot_;
};

const char* OnlineStateName(EGuiOnlineState state);
