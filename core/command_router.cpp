/*
 * Splits each WM_COMMAND into identifier, notification and lParam, and sends it one of four ways.
 * A posted command key text is run from the command table. A control's notification starts the
 * kernel application named by the control's text. An identifier from kFirstInternalCommand up is
 * an internal command. Anything else is a built menu entry, whose range chooses between access
 * profile, user switch, command and kernel application. All state is reached through the main
 * window: host objects, menus, status bar, frame and command table.
 */
#include "core/command_router.h"

#include <optional>

#include "core/access_profile.h"
#include "core/applications.h"
#include "core/command_runner.h"
#include "core/main_window.h"
#include "core/message_dialog.h"
#include "core/posted_text.h"
#include "platform/browser/browser.h"
#include "platform/com/variant.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "resources/resource_ids.h"
#include "support/help_file.h"

namespace user = platform::user;

namespace {

// Identifiers below this are built menu entries or posted keys; the fixed internal commands start
// here.
constexpr UINT kFirstInternalCommand = 0x8000;
constexpr UINT kFirstProfileEntry = MenuBuilder::kFirstProfileEntry;
// The user switch entry comes right after the last access profile entry.
constexpr UINT kUserSwitchEntry = kFirstProfileEntry + MenuBuilder::kProfileEntryCount;

// The pages of the kernel's options that the menu opens.
std::optional<int32_t> optionsPage(UINT id) {
    // Gives the page that the kernel's options open on; ID_OPTIONS_GENERAL opens page 0. Other
    // identifiers get nullopt and go on to the switch in RunInternal.
    switch (id) {
        case ID_OPTIONS_ACCOUNT: return 5;
        case ID_OPTIONS_UPDATES: return 8;
        case ID_OPTIONS_MODEM: return 1;
        case ID_OPTIONS_NETWORK: return 2;
        case ID_OPTIONS_PROXY: return 3;
        case ID_OPTIONS_PRIVACY: return 7;
        case ID_OPTIONS_GENERAL: return 0;
        case ID_OPTIONS_SECURITY: return 4;
        case ID_OPTIONS_PARENTAL: return 6;
        default: return std::nullopt;
    }
}

// Navigation of the help page: a window of its own, past every cache and history.
constexpr uint32_t kHelpNavigation = platform::browser::kNavOpenInNewWindow |
                                     platform::browser::kNavNoHistory |
                                     platform::browser::kNavNoReadFromCache |
                                     platform::browser::kNavNoWriteToCache;

void notify(const HostObjects& host, int32_t code, const VARIANT& value) {
    // Without a kernel object, notifications are dropped.
    if (host.kernel) host.kernel->Notify(code, value);
}

void notify(const HostObjects& host, int32_t code, int32_t number = 0) {
    // Codes that carry no value send 0.
    platform::Variant value(number);
    notify(host, code, value.get());
}

}  // namespace

void CommandRouter::Route(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const HostObjects& host = window_.Host();
    // Code 0 with an identifier below kFirstInternalCommand and a nonzero lParam marks a posted
    // key text.
    if (code == 0 && lParam != 0 && id < kFirstInternalCommand) {
        // A command key: a click of the page, a bar button or a bar menu. Anything else in
        // lParam (a control's window) is no key and does nothing.
        auto key = TakePostedText(static_cast<uintptr_t>(lParam));
        // An empty key runs nothing, but the posted text has been taken all the same.
        if (key && !key->empty())
            RunCommand(*key, window_.Commands(), host, window_.Window());
        return;
    }
    // A control's notification needs a nonzero code, identifier and window. A handle that is no
    // longer a window is ignored.
    if (code != 0 && id != 0 && lParam != 0) {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!user::isWindow(control)) return;
        const std::string name = user::windowText(control);
        if (!name.empty()) StartKernelApplication(host, name, std::string());
        return;
    }
    if (id >= kFirstInternalCommand)
        RunInternal(id);
    else
        RouteMenuEntry(id);
}

void CommandRouter::RouteMenuEntry(UINT id) {
    const HostObjects& host = window_.Host();
    // Handed to the notifications object as its own WM_COMMAND; its result is not used.
    if (id == ID_NEWSTICKER) {
        LRESULT ignored = 0;
        window_.Notifications().HandleMessage(window_.Window(), WM_COMMAND, id, 0, ignored);
        return;
    }
    const std::string name = window_.Menus().CommandText(id);
    // An identifier with no text in the built menus does nothing.
    if (name.empty()) return;
    // The user switch entry sends kNotifyDevices and brings the main window to the front.
    if (id == kUserSwitchEntry) {
        notify(host, kNotifyDevices);
        user::setActiveWindow(window_.Window());
        return;
    }
    // Three ranges: the profile block selects the profile by its menu text. Entries above the user
    // switch run that text as a command. Entries below the profiles start the kernel application
    // of that name.
    if (id >= kFirstProfileEntry && id < kUserSwitchEntry)
        SelectAccessProfile(window_.Host(), window_.Menus(), window_.Status(), name);
    else if (id > kUserSwitchEntry)
        RunCommand(name, window_.Commands(), host, window_.Window());
    else
        StartKernelApplication(host, name, std::string());
}

void CommandRouter::RunInternal(UINT id) {
    const HostObjects& host = window_.Host();
    // The options pages are checked before the other internal commands.
    if (auto page = optionsPage(id)) {
        notify(host, kNotifyOptions, *page);
        return;
    }
    switch (id) {
        case ID_HELP_SHOW:
            ShowHelp();
            break;
        case ID_APP_EXIT:
            // The end request sends an empty variant, not the number 0.
            notify(host, kNotifyEndRequest, platform::Variant().get());
            break;
        case ID_SETTINGS:
            notify(host, kNotifySettings);
            break;
        case ID_PROFILES_EDIT:
            notify(host, kNotifyProfiles);
            // After editing, the profile menu is rebuilt and the status bar refreshed. The refresh
            // command below only rebuilds the menu.
            window_.Menus().BuildAccessProfiles();
            window_.Status().Refresh();
            break;
        case ID_CONNECT:
            notify(host, kNotifyConnect);
            break;
        case ID_HANGUP:
            notify(host, kNotifyHangUp);
            break;
        case ID_DEVICE_SELECT:
            notify(host, kNotifyDevices);
            break;
        case ID_USER_SWITCH:
            notify(host, kNotifyUsers);
            break;
        case ID_HELP_FILE:
            if (HelpFile* help = HelpFile::Current()) help->ShowContents();
            break;
        case ID_AUTODIAL_TOGGLE:
            ToggleAutoDialer();
            break;
        case ID_AUTODIAL_PAUSE:
            if (host.autoDialer) host.autoDialer->Action();
            break;
        case ID_HOTLINE_INFO:
            StartHotlineInfo();
            break;
        case ID_PROFILES_REFRESH:
            notify(host, kNotifyProfileRefresh);
            window_.Menus().BuildAccessProfiles();
            break;
        default:
            break;
    }
}

void CommandRouter::ToggleAutoDialer() {
    IAutoDialer* autoDialer = window_.Host().autoDialer.get();
    if (!autoDialer) return;
    const HRESULT state = autoDialer->State();
    // A state other than kAutoDialerOff passes 1, and kAutoDialerOff passes 0. The menu follows
    // the result of Switch, not the earlier state.
    const HRESULT result = autoDialer->Switch(state != kAutoDialerOff ? 1 : 0, 0);
    window_.Menus().ApplyAutoDialerState(result);
}

void CommandRouter::ShowHelp() {
    const HostObjects& host = window_.Host();
    const std::string installed = InstalledHelpValue();
    if (!installed.empty()) {
        // The installed value is expanded and opened through the main browser with
        // kHelpNavigation.
        window_.Frame().Navigate(ExpandHelpValue(installed), kHelpNavigation);
        return;
    }
    // When not online, the user is asked first, and a nonzero dialog result ends here without
    // help. Online, no question is asked.
    if (window_.OnlineState() != EGUI_ONLINE &&
        ShowMessageDialog(window_.Window(), IDS_ONLINE_HELP_TITLE, IDS_ONLINE_HELP_MESSAGE,
                          IDS_BUTTONS_YES_NO) != 0) {
        return;
    }
    // Without an "OfflineHelp" command, nothing happens.
    if (const CommandRecord* offline = window_.Commands().Find("OfflineHelp"))
        StartKernelApplication(host, offline->application, offline->arguments);
}
