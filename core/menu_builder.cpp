/*
 * Builds and updates the main window's menu bar. It fills the users pop-up from the settings' user
 * list, attaches a pop-up of access profiles to the connection menu, and enables or grays the
 * connection commands to match the online and auto-dialer states. Top-level menus are found by
 * their label text from the resource library, not by fixed position, so each lookup goes through
 * MenuBar and labelledPosition and does nothing when the window, the bar or the label is missing.
 * ApplyOnlineState stores its arguments so that BuildAccessProfiles can apply them again after a
 * rebuild; the severalDevices_ and severalProfiles_ flags set there decide whether the device and
 * profile entries are offered.
 */
#include "core/menu_builder.h"

#include "core/command_key.h"
#include "core/message_dialog.h"
#include "core/status_bar.h"
#include "platform/strings/bstr.h"
#include "platform/strings/text.h"
#include "platform/user/controls/menu.h"
#include "platform/user/window.h"
#include "resources/resource_ids.h"
#include "support/texts.h"
#include "support/trace_channel.h"

namespace user = platform::user;

namespace {

// The kernel's routing gives 20100 to 20199 to the access profiles and 20200 to the user
// switch, so the lists stop before their entries would take another's identifier.
constexpr UINT kUserEntryCount = MenuBuilder::kFirstProfileEntry - MenuBuilder::kFirstUserEntry;

// BuildAccessProfiles replaces the entry at this position with the profile pop-up, and
// ApplyOnlineState and MarkSelectedProfile look for the pop-up there.
constexpr UINT kAccessProfilesPosition = 1;

UINT enabledFlag(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

// The position of the top-level entry whose text is the label exactly; -1 when there is none
// or the label is missing from the resource library.
int labelledPosition(HMENU bar, uint32_t labelText, std::string& label) {
    // The comparison is exact and case-sensitive, and the first match wins. The loaded label is
    // handed back so the caller can reuse it when it rebuilds the entry.
    if (!bar || !LoadText(label, labelText)) return -1;
    const int count = user::getMenuItemCount(bar);
    for (int position = 0; position < count; ++position) {
        if (user::menuString(bar, static_cast<UINT>(position), MF_BYPOSITION) == label)
            return position;
    }
    return -1;
}

}  // namespace

HMENU MenuBuilder::MenuBar() const {
    // This gives null when the window is gone or has no valid menu, and every caller then skips
    // its menu work.
    if (!window_ || !user::isWindow(window_)) return nullptr;
    HMENU bar = user::getMenu(window_);
    return user::isMenu(bar) ? bar : nullptr;
}

HMENU MenuBuilder::LabelledPopup(uint32_t label) const {
    HMENU bar = MenuBar();
    std::string text;
    const int position = labelledPosition(bar, label, text);
    return position < 0 ? nullptr : user::getSubMenu(bar, position);
}

void MenuBuilder::RedrawMenuBar() const {
    if (MenuBar()) user::drawMenuBar(window_);
}

bool MenuBuilder::ReadUserList(std::string& list) const {
    if (!settings_) return false;
    platform::Variant users;
    // A failed read, or a value that is not a string, counts as no list, and BuildUserList then
    // leaves the menu as it is.
    if (FAILED(settings_->UserList(userKey_, users.out())) || users.type() != VT_BSTR) return false;
    list = users.text();
    return true;
}

void MenuBuilder::BuildUserList() {
    std::string list;
    if (!ReadUserList(list)) return;
    HMENU bar = MenuBar();
    std::string label;
    const int position = labelledPosition(bar, IDS_MENU_USERS, label);
    if (position < 0) return;
    const UINT entry = static_cast<UINT>(position);
    // An empty list grays the users entry but leaves alone whatever pop-up it already holds.
    if (list.empty()) {
        user::enableMenuItem(bar, entry, MF_BYPOSITION | MF_GRAYED);
        RedrawMenuBar();
        return;
    }
    HMENU popup = user::createPopupMenu();
    UINT count = 0;
    // Names are separated by '|'. For example, "ann||bob|" gives "ann" (start 0), skips the empty
    // name at 4, gives "bob" (start 5), and at start 9, equal to the size, finds no separator;
    // that empty name is skipped and the loop ends at start 10. The entries get the identifiers
    // kFirstUserEntry and kFirstUserEntry + 1.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find('|', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        // The check comes after a name has been found, so only the first surplus name is traced
        // before the rest are left out.
        if (count == kUserEntryCount) {
            TraceChannel("GUIDP_MAIN", "User list longer than %u entries, the rest left out",
                         kUserEntryCount);
            break;
        }
        user::appendMenu(popup, MF_OWNERDRAW, kFirstUserEntry + count, name);
        ++count;
    }
    // The users entry keeps its label, now opens the new pop-up, and becomes owner-drawn.
    user::modifyMenu(bar, entry, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW,
                     reinterpret_cast<UINT_PTR>(popup), label);
    user::enableMenuItem(bar, entry, MF_BYPOSITION | MF_ENABLED);
    RedrawMenuBar();
    if (statusBar_) statusBar_->Refresh();
}

bool MenuBuilder::ReadSeveralDevices() const {
    platform::Bstr devices;
    if (!settings_ || FAILED(settings_->DeviceText(devices.out()))) return false;
    const std::string text = devices.utf8();
    // The device text counts as several devices when it has a '|' after its first character: "a|b"
    // does, while "a" and "|a" do not.
    return text.size() > 1 && text.find('|', 1) != std::string::npos;
}

HMENU MenuBuilder::MakeProfilePopup(size_t& count) const {
    HMENU popup = user::createPopupMenu();
    count = 0;
    // Without a profile object, or when the enumeration cannot start, the pop-up comes back empty
    // with a count of 0.
    if (!accessProfile_ || FAILED(accessProfile_->StartEnumeration())) return popup;
    platform::Bstr current;
    if (FAILED(accessProfile_->CurrentProfileName(current.out()))) current.reset();
    const std::string currentName = current.utf8();
    for (;;) {
        platform::Bstr read;
        // Any result other than S_OK ends the list, including a success code such as S_FALSE.
        const HRESULT hr = count == 0 ? accessProfile_->FirstProfileName(read.out())
                                      : accessProfile_->NextProfileName(read.out());
        if (hr != S_OK) break;
        if (count == kProfileEntryCount) {
            TraceChannel("GUIDP_MAIN", "More than %u access profiles, the rest left out",
                         kProfileEntryCount);
            break;
        }
        const std::string name = read.utf8();
        const UINT id = kFirstProfileEntry + static_cast<UINT>(count);
        TraceChannel("GUIDP_MAIN", "Access Profile item added %s = %d", name.c_str(),
                     static_cast<int>(id));
        const UINT checked = name == currentName ? MF_CHECKED : MF_UNCHECKED;
        user::appendMenu(popup, MF_OWNERDRAW | checked, id, name);
        ++count;
    }
    return popup;
}

void MenuBuilder::BuildAccessProfiles() {
    severalDevices_ = ReadSeveralDevices();
    size_t count = 0;
    HMENU popup = MakeProfilePopup(count);
    // The pop-up is attached only when there are at least two profiles; with one or none, the
    // connection menu keeps its entry at position 1 as it was.
    severalProfiles_ = count > 1;
    bool attached = false;
    if (severalProfiles_) {
        HMENU connection = LabelledPopup(IDS_MENU_CONNECTION);
        std::string label;
        LoadText(label, IDS_MENU_ACCESS_PROFILES);
        attached = connection && user::modifyMenu(connection, kAccessProfilesPosition,
                                                  MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW,
                                                  reinterpret_cast<UINT_PTR>(popup), label);
    }
    // A pop-up that is not attached belongs to no menu, so it is destroyed here; an attached one
    // goes with the connection menu.
    if (!attached) user::destroyMenu(popup);
    // The online state stored last is applied again, so the rebuilt profile entry and the device
    // entry get their enabled state at once.
    ApplyOnlineState(online_, kernelReady_);
}

void MenuBuilder::MarkSelectedProfile(const std::string& name) {
    // The status bar shows the name even when the menu lookup fails after it.
    if (statusBar_) statusBar_->SetPartText(StatusBar::kAccessProfilePart, name);
    HMENU connection = LabelledPopup(IDS_MENU_CONNECTION);
    HMENU profiles = connection ? user::getSubMenu(connection, kAccessProfilesPosition) : nullptr;
    if (!profiles) return;
    const int count = user::getMenuItemCount(profiles);
    for (int position = 0; position < count; ++position) {
        const UINT item = static_cast<UINT>(position);
        // Every entry is set, checked or unchecked, so an earlier check is cleared; entries with
        // identical names would all be checked.
        const bool selected = user::menuString(profiles, item, MF_BYPOSITION) == name;
        user::checkMenuItem(profiles, item, MF_BYPOSITION | (selected ? MF_CHECKED : MF_UNCHECKED));
    }
}

bool MenuBuilder::AutoDialerMayPause() const {
    // With no auto-dialer object, pausing counts as allowed.
    return !autoDialer_ || autoDialer_->State() != kAutoDialerOff;
}

void MenuBuilder::ApplyOnlineState(bool online, bool kernelReady) {
    online_ = online;
    kernelReady_ = kernelReady;
    HMENU connection = LabelledPopup(IDS_MENU_CONNECTION);
    if (!connection) return;
    // Commands are addressed by identifier inside the connection pop-up; the profile entry, which
    // has no identifier of its own, is addressed by position.
    auto set = [connection](UINT command, bool enabled) {
        user::enableMenuItem(connection, command, MF_BYCOMMAND | enabledFlag(enabled));
    };
    set(ID_CONNECT, !online);
    set(ID_HANGUP, online);
    set(ID_DEVICE_SELECT, !online && kernelReady && severalDevices_);
    set(ID_PROFILES_EDIT, !online);
    set(ID_OPTIONS_MODEM, !online);
    set(ID_AUTODIAL_TOGGLE, !online);
    set(ID_AUTODIAL_PAUSE, !online && AutoDialerMayPause());
    user::enableMenuItem(connection, kAccessProfilesPosition,
                         MF_BYPOSITION | enabledFlag(!online && severalProfiles_));
}

void MenuBuilder::ApplyAutoDialerState(HRESULT state) {
    // A failed auto-dialer shows an error dialog, owned by the window only while the window
    // exists, and changes no menu.
    if (state == kAutoDialerFailed) {
        HWND owner = window_ && user::isWindow(window_) ? window_ : nullptr;
        ShowMessageDialog(owner, IDS_AUTODIAL_ERROR_TITLE, IDS_AUTODIAL_ERROR_MESSAGE,
                          IDS_BUTTONS_OK);
        return;
    }
    // Other states are ignored. The pause entry is enabled only while the auto-dialer is on; a
    // lookup by command on the bar also searches the pop-ups.
    if (state != kAutoDialerOn && state != kAutoDialerOff) return;
    if (HMENU bar = MenuBar()) {
        user::enableMenuItem(bar, ID_AUTODIAL_PAUSE,
                             MF_BYCOMMAND | enabledFlag(state == kAutoDialerOn));
    }
}

std::string MenuBuilder::CommandText(UINT id) const {
    HMENU bar = MenuBar();
    if (!bar) return {};
    const int count = user::getMenuItemCount(bar);
    // The top-level pop-ups are asked in turn; the first one whose lookup by command succeeds
    // gives the text. The result is empty when none of them holds the command.
    for (int position = 0; position < count; ++position) {
        HMENU popup = user::getSubMenu(bar, position);
        if (!popup) continue;
        MENUITEMINFO info;
        info.fMask = MIIM_ID;
        // By command the lookup walks the pop-up's sub-menus too.
        if (user::getMenuItemInfo(popup, id, false, info))
            return user::menuString(popup, id, MF_BYCOMMAND);
    }
    return {};
}

void MenuBuilder::ApplyToEntry(const std::string& name, ItemAttribute attribute) {
    HMENU bar = MenuBar();
    if (!bar) return;
    // The lowercased name is compared with each item's text after NormalizeCommandKey.
    const std::string wanted = platform::toLowerUtf8(name);
    const int entries = user::getMenuItemCount(bar);
    // Only one level of pop-ups is searched. The first match is changed through the bar by its
    // command identifier, and the search stops there, even for an attribute that does nothing.
    for (int entry = 0; entry < entries; ++entry) {
        HMENU popup = user::getSubMenu(bar, entry);
        const int items = popup ? user::getMenuItemCount(popup) : 0;
        for (int item = 0; item < items; ++item) {
            const std::string text = user::menuString(popup, static_cast<UINT>(item), MF_BYPOSITION);
            if (NormalizeCommandKey(text) != wanted) continue;
            const UINT command = user::getMenuItemId(popup, item);
            switch (attribute) {
                case ItemAttribute::Enable:
                    user::enableMenuItem(bar, command, MF_BYCOMMAND | MF_ENABLED);
                    break;
                case ItemAttribute::Disable:
                    user::enableMenuItem(bar, command, MF_BYCOMMAND | MF_GRAYED);
                    break;
                case ItemAttribute::Check:
                    user::checkMenuItem(bar, command, MF_BYCOMMAND | MF_CHECKED);
                    break;
                case ItemAttribute::Uncheck:
                    user::checkMenuItem(bar, command, MF_BYCOMMAND | MF_UNCHECKED);
                    break;
                default:
                    break;
            }
            return;
        }
    }
}
