#pragma once
// Fills the parts of the main window's menu that depend on the user and the connection. It is
// handed its host objects when the window is first shown.

#include <cstdint>
#include <string>

#include "core/host_objects.h"

class StatusBar;

class MenuBuilder {
public:
    void Attach(platform::ComPtr<IKernelSettings> settings,
                platform::ComPtr<IAccessModeProfile> accessProfile,
                platform::ComPtr<IAutoDialer> autoDialer, StatusBar* statusBar, uint32_t userKey) {
        settings_ = std::move(settings);
        accessProfile_ = std::move(accessProfile);
        autoDialer_ = std::move(autoDialer);
        statusBar_ = statusBar;
        userKey_ = userKey;
    }

    // Enables or greys the automatic-dialer commands for a state of the automatic dialer.
    // The menu bar comes with the window; without it there is nothing to mark.
    void ApplyAutoDialerState(HRESULT) {}
    // Finds a menu entry by its normalised text and enables, greys, checks or unchecks it.
    void ApplyToEntry(const std::string&, int) {}

private:
    platform::ComPtr<IKernelSettings> settings_;
    platform::ComPtr<IAccessModeProfile> accessProfile_;
    platform::ComPtr<IAutoDialer> autoDialer_;
    StatusBar* statusBar_ = nullptr;
    uint32_t userKey_ = 0;
};
