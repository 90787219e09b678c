// The main window and the connection: the kernel's online state, the one-second tick with the
// connection clock, and the automatic hang-up.

#include <cstdint>

#include "core/main_window.h"
#include "platform/com/variant.h"
#include "platform/strings/bstr.h"
#include "platform/system/clock.h"

namespace {

constexpr const char* kDeviceTypeProperty = "i2AccessDeviceType";
constexpr const char* kAutoHangupValue = "AutoHangup";
constexpr const char* kAutoHangupTimeoutValue = "AutoHangupTimeout";
// The dial-up device type, whose icon shows activity only with traffic.
constexpr int32_t kDialUpDeviceType = 1;
constexpr uint32_t kMillisecondsPerMinute = 60000;
// The tick count compares deadlines over half its range: a deadline further ahead would count as
// passed. Longer time-outs, and negative ones, wait this long instead of hanging up at once.
constexpr uint32_t kLongestTimeout = INT32_MAX;

// A settings value as a number; false when it cannot be read or is none.
bool readNumber(IKernelSettings* settings, uint32_t userKey, const char* name, int32_t& number) {
    if (!settings) return false;
    platform::Bstr valueName(name);
    platform::Variant value;
    platform::Variant converted;
    if (FAILED(settings->Read(userKey, valueName.get(), value.out())) ||
        FAILED(platform::variantChangeType(converted.get(), value.get(), VT_I4)))
        return false;
    number = converted.get().lVal;
    return true;
}

// The tick count wraps after 49 days: a deadline has passed when it lies behind `now` by less
// than half the count's range.
bool deadlinePassed(uint32_t deadline, uint32_t now) {
    return static_cast<int32_t>(now - deadline) > 0;
}

}  // namespace

void MainWindow::OnOnlineState(EGuiOnlineState state) {
    if (!layoutReady_ || state == onlineState_) return;
    onlineState_ = state;
    RefreshAccessDevice();

    const bool online = state == EGUI_ONLINE;
    const bool kernelReady = host_.kernel && host_.kernel->QueryState() == 1;
    menuBuilder_.ApplyOnlineState(online, kernelReady);
    statusBar_.SetOnline(online);

    if (state == EGUI_ONLINE || state == EGUI_OFFLINE) {
        viewFrame_.SetOnline(online);
        notifications_->StateChanged(online);
        teaser_->StateChanged(online);
    }
    if (online) ArmIdleDeadline(ReadAutoHangupTimeout());
}

void MainWindow::RefreshAccessDevice() {
    bool deviceType1 = false;
    std::string profileName;
    if (IAccessModeProfile* profile = host_.accessProfile.get()) {
        platform::Bstr property(kDeviceTypeProperty);
        platform::Variant value;
        platform::Variant type;
        if (SUCCEEDED(profile->ReadProperty(property.get(), value.out())) &&
            SUCCEEDED(platform::variantChangeType(type.get(), value.get(), VT_I4))) {
            deviceType1 = (type.get().lVal & 0xFFFF) == kDialUpDeviceType;
        }
        platform::Bstr name;
        if (SUCCEEDED(profile->ProfileName(name.out()))) profileName = name.utf8();
    }
    statusBar_.SetAccessDevice(deviceType1, std::move(profileName));
}

uint32_t MainWindow::ReadAutoHangupTimeout() const {
    int32_t enabled = 0;
    if (!readNumber(host_.settings.get(), host_.userKey, kAutoHangupValue, enabled) || !enabled)
        return 0;
    int32_t minutes = 0;
    if (!readNumber(host_.settings.get(), host_.userKey, kAutoHangupTimeoutValue, minutes))
        return 0;
    if (minutes < 0 || static_cast<uint32_t>(minutes) > kLongestTimeout / kMillisecondsPerMinute)
        return kLongestTimeout;
    return static_cast<uint32_t>(minutes) * kMillisecondsPerMinute;
}

void MainWindow::OnClockTick() {
    UpdateCommandStates();
    statusBar_.ShowClock();
    CheckAutoHangup();
}

void MainWindow::CheckAutoHangup() {
    if (!host_.dialer || onlineState_ != EGUI_ONLINE) return;
    if (DialerReportsTraffic(host_.dialer.get())) RestartIdleDeadline();
    if (idle_.Armed() && deadlinePassed(idle_.deadline, platform::clock::tickCount())) {
        // Repeated at every tick until the kernel reports the state change.
        NotifyKernel(kNotifyHangUp, platform::Variant().get());
    }
}
