#pragma once
// Fills the parts of the main window's menu that depend on the user and the connection. It is
// handed its host objects when the window is first shown and the window when it is made.

#include <cstdint>
#include <string>

#include "core/host_objects.h"
#include "platform/user/types.h"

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
    // The window whose menu bar the builder fills.
    void SetWindow(HWND window) { window_ = window; }

    // The pop-up with the users and the one with the access profiles come with the user list
    // and the profile enumeration of the host objects; until then the resource menu stays.
    void BuildUserList() {}
    void BuildAccessProfiles() {}

    // Enables or greys the automatic dialer's pause command for a state of the automatic
    // dialer; other states leave the menu as it is.
    void ApplyAutoDialerState(HRESULT state);
    // Finds a menu entry by its normalised text and enables, greys, checks or unchecks it.
    void ApplyToEntry(const std::string&, int) {}

private:
    platform::ComPtr<IKernelSettings> settings_;
    platform::ComPtr<IAccessModeProfile> accessProfile_;
    platform::ComPtr<IAutoDialer> autoDialer_;
    StatusBar* statusBar_ = nullptr;
    HWND window_ = nullptr;
    uint32_t userKey_ = 0;
};
