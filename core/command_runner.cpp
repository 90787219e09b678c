/*
 * Turns a command key into a kernel application start. PrepareCommand finds the key's record and
 * copies its application and arguments. The Browser, SMSMail, Fotoservice and Messenger
 * applications then get their adjustments. An unknown key, or one the code settles itself, yields
 * an empty launch, which RunCommand checks through its run flag. Settings are read and written
 * through the host's settings object under the user's key.
 */
#include "core/command_runner.h"

#include "core/applications.h"
#include "core/command_key.h"
#include "core/message_dialog.h"
#include "core/user_values.h"
#include "platform/strings/bstr.h"
#include "platform/strings/text.h"
#include "resources/resource_ids.h"

namespace {

// Compared with case, against the stored mail program's Id.
constexpr const char* kOrvantoMail = "Orvanto eMail";

bool isVtI4(const platform::Variant& value, int32_t number) {
    // Only a VT_I4 holding exactly `number` matches; the text "1", for instance, does not.
    return value.get().vt == VT_I4 && value.get().lVal == number;
}

// The first browser start of a user goes to the web tour, once: the web tour's address, or
// empty when this is not the first start or there is no tour.
std::string FirstConnectAddress(const CommandTable& commands, const HostObjects& host) {
    platform::Variant hadFirst;
    HRESULT hr = ReadUserValue(host.settings.get(), host.userKey, "HadFirstConnect", hadFirst);
    if (SUCCEEDED(hr) && isVtI4(hadFirst, 1)) return {};
    platform::Variant one(1);
    // Written before the tour is looked up, so the first start uses up the flag even when there is
    // no "WebTour" command.
    WriteUserValue(host.settings.get(), host.userKey, "HadFirstConnect", one.get());
    const CommandRecord* tour = commands.Find("WebTour");
    return tour ? tour->arguments : std::string();
}

void PrepareBrowser(std::string_view key, const CommandTable& commands, const HostObjects& host,
                    CommandLaunch& launch) {
    std::string tour = FirstConnectAddress(commands, host);
    if (!tour.empty()) {
        // On the tour start, the Internet start page rule below is skipped.
        launch.arguments = std::move(tour);
        return;
    }
    // Compared in the table's form, so that the menu entry "&Internet\tStrg+I", the page's
    // "Internet" and a bar button's key run the same rule.
    if (NormalizeCommandKey(key) != "internet") return;
    platform::Variant showStartPage;
    HRESULT hr = ReadUserValue(host.settings.get(), host.userKey, "ShowStartPage", showStartPage);
    // Never set: the browser opens without a start page.
    if (FAILED(hr) || showStartPage.get().vt == VT_EMPTY) launch.arguments.clear();
}

void PrepareSmsMail(const CommandRecord& record, const HostObjects& host,
                    CommandLaunch& launch) {
    platform::Variant mailProgram;
    HRESULT hr = ReadSectionValue(host.settings.get(), host.userKey, "eMail", "Id", mailProgram);
    // Only a text Id equal to kOrvantoMail selects the mail program with the record's offline
    // arguments. Anything else opens the browser with the record's online arguments.
    if (SUCCEEDED(hr) && mailProgram.get().vt == VT_BSTR && mailProgram.text() == kOrvantoMail) {
        launch.application = "eMail";
        launch.arguments = record.offlineArguments;
    } else {
        launch.application = "Browser";
    }
}

}  // namespace

bool MessengerArguments(const HostObjects& host, std::string& arguments) {
    IKernelSettings* settings = host.settings.get();
    // Without a stored "Exec" the messenger counts as missing, and `arguments` is left untouched.
    if (ReadSectionText(settings, host.userKey, "Messenger", "Exec").empty()) return false;
    const std::string user = ReadSectionText(settings, host.userKey, "Messenger", "AppUser");
    const std::string password = ReadSectionText(settings, host.userKey, "Messenger", "AppPass");
    // For example, user "abc" with password "xyz" gives "/u:abc /p:xyz". User "abc" alone gives
    // "/u:abc", and no user gives empty arguments.
    if (user.empty())
        arguments.clear();
    else if (password.empty())
        arguments = "/u:" + user;
    else
        arguments = "/u:" + user + " /p:" + password;
    return true;
}

CommandLaunch PrepareCommand(std::string_view key, const CommandTable& commands,
                             const HostObjects& host, HWND owner) {
    const CommandRecord* record = commands.Find(key);
    if (!record) return {};
    // The record is copied, so the adjustments below never change the table.
    CommandLaunch launch{true, record->application, record->arguments};
    const std::string& application = record->application;
    // "SMSMail" is compared with case; the other application names are compared without case.
    if (platform::equalsNoCase(application, "Browser")) {
        PrepareBrowser(key, commands, host, launch);
    } else if (application == "SMSMail") {
        PrepareSmsMail(*record, host, launch);
    } else if (platform::equalsNoCase(application, "Fotoservice")) {
        // The additional software is started directly with the offline arguments. Only when that
        // fails does the record's browser address run instead.
        if (StartAdditionalSoftware("Fotoservice", record->offlineArguments)) return {};
        launch.application = "Browser";
    } else if (platform::equalsNoCase(application, "Messenger")) {
        if (!MessengerArguments(host, launch.arguments)) {
            // A missing messenger shows a message and starts nothing.
            ShowMessageDialog(owner, IDS_APP_TITLE, IDS_MESSENGER_MISSING, IDS_BUTTONS_CLOSE);
            return {};
        }
    }
    return launch;
}

void RunCommand(std::string_view key, const CommandTable& commands, const HostObjects& host,
                HWND owner) {
    // A key without a command: "Software" opens the additional-software page, which is not
    // there yet; every other key does nothing.
    CommandLaunch launch = PrepareCommand(key, commands, host, owner);
    if (launch.run) StartKernelApplication(host, launch.application, launch.arguments);
}

void StartKernelApplication(const HostObjects& host, const std::string& application,
                            const std::string& arguments) {
    // Without a kernel object, nothing is started.
    if (!host.kernel) return;
    platform::Bstr app(application);
    platform::Bstr args(arguments);
    host.kernel->StartApplication(app.get(), args.get());
}
