#pragma once
// Fills the parts of the main window's menu that depend on the user and the connection: the
// pop-up of users, the pop-up of access profiles, the connection commands that fit the online
// state and the automatic dialer's commands. Top-level entries are found by their labels in
// the resource library's texts. The builder is handed its host objects when the window is
// first shown and the window when it is made; without them it leaves the menu as it is.

#include <cstdint>
#include <string>

#include "core/host_objects.h"
#include "core/item_path.h"
#include "platform/user/types.h"

class StatusBar;

class MenuBuilder {
public:
    // Identifiers of the entries made here: users from 20001, access profiles 20100 to 20199.
    static constexpr UINT kFirstUserEntry = 20001;
    static constexpr UINT kFirstProfileEntry = 20100;
    static constexpr UINT kProfileEntryCount = 100;

    void Attach(platform::ComPtr<IKernelSettings> settings,
                platform::ComPtr<IAccessModeProfile> accessProfile,
                platform::ComPtr<IAutoDialer> autoDialer, StatusBar* statusBar, uint32_t userKey) {
        settings_ = std::move(settings);
        accessProfile_ = std::move(accessProfile);
        autoDialer_ = std::move(autoDialer);
        statusBar_ = statusBar;
        userKey_ = userKey;
    }
    // Lets go of the host objects and forgets the connection state, for a window that goes; a
    // later window starts from the state its kernel reports.
    void Detach() { *this = MenuBuilder(); }
    // The window whose menu bar the builder fills.
    void SetWindow(HWND window) { window_ = window; }

    // The settings store's user list as the pop-up of the users' entry; an empty list greys
    // that entry.
    void BuildUserList();
    // The access profiles as the pop-up at position 1 of the connection entry, the current one
    // checked; with a single profile the resource's entry stays. The online state follows.
    void BuildAccessProfiles();
    // The access profile's part shows `name`; the access-profile entries whose text is `name`
    // exactly are checked, the others unchecked.
    void MarkSelectedProfile(const std::string& name);
    // Enables or greys the connection commands; `kernelReady`: the kernel's state query
    // answered 1.
    void ApplyOnlineState(bool online, bool kernelReady);
    // A state of the automatic dialer: an error is shown, on and off enable or grey its pause
    // command; other states leave the menu as it is.
    void ApplyAutoDialerState(HRESULT state);
    // The text of the entry with this command in the menu bar's pop-ups (sub-menus included);
    // empty when there is none.
    std::string CommandText(UINT id) const;
    // Finds the first entry of the menu bar's pop-ups whose normalised text equals `name`
    // ignoring case, and enables, greys, checks or unchecks its command; other attributes and
    // names that match nothing change nothing.
    void ApplyToEntry(const std::string& name, ItemAttribute attribute);

private:
    HMENU MenuBar() const;
    // The pop-up of the top-level entry labelled with text `label`; null when there is none.
    HMENU LabelledPopup(uint32_t label) const;
    // False when the store gives no list.
    bool ReadUserList(std::string& list) const;
    bool ReadSeveralDevices() const;
    // The profiles as a new pop-up; `count`: how many names the profile object gave.
    HMENU MakeProfilePopup(size_t& count) const;
    // The automatic dialer's pause command is offered unless the dialer is off.
    bool AutoDialerMayPause() const;
    void RedrawMenuBar() const;

    platform::ComPtr<IKernelSettings> settings_;
    platform::ComPtr<IAccessModeProfile> accessProfile_;
    platform::ComPtr<IAutoDialer> autoDialer_;
    StatusBar* statusBar_ = nullptr;
    HWND window_ = nullptr;
    uint32_t userKey_ = 0;
    bool severalDevices_ = false;
    bool severalProfiles_ = false;
    bool online_ = false;
    bool kernelReady_ = false;
};
