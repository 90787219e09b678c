// Running commands: keys, the applications with rules of their own, internal commands and help.

#include "core/command_router.h"

#include "core/applications.h"
#include "core/command_runner.h"
#include "core/tests/page_fixture.h"
#include "platform/user/controls/menu.h"
#include "resources/resource_ids.h"
#include "support/file_path.h"

namespace testing_main_window {
namespace {

using CommandRouterTest = PageTest;

// The three keys differ only in case, blanks, punctuation and '&', so the later registrations do
// not replace the first; both matching clicks carry a suffix after a tab or '^' and still start
// the first command, while "Fax" has no command and starts nothing.
TEST_F(CommandRouterTest, KeysMatchInAnySpellingAndTheFirstCommandStays) {
    Create();
    AddCommand("E-Mail", "eMail", "first");
    AddCommand("e mail.", "eMail", "second");
    AddCommand("&EMAIL", "eMail", "third");
    Click("EMAIL\tCtrl+M");
    Click("E.Mail^x");
    Click("Fax");
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start eMail first", "start eMail first"}));
}

// With HadFirstConnect unset, the first browser start goes to the WebTour command's URL instead of
// the clicked one and stores HadFirstConnect as 1, so the second click opens News.
TEST_F(CommandRouterTest, TheFirstBrowserStartOfAUserGoesToTheWebTour) {
    Create();
    AddCommand("WebTour", "Browser", "http://tour.example/");
    AddCommand("News", "Browser", "http://news.example/");
    Click("News");
    Click("News");
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start Browser http://tour.example/",
                                        "start Browser http://news.example/"}));
    EXPECT_EQ(EventsStartingWith("write"),
              std::vector<std::string>{"write HadFirstConnect VT_I4 1"});
}

// HadFirstConnect is set, so no tour comes first; without a ShowStartPage value the browser starts
// with an empty argument, and once the value exists, here 0, it gets the command's URL.
TEST_F(CommandRouterTest, InternetOpensTheStartPageOnlyWhenTheUserHasOne) {
    kernel_.settings.values["HadFirstConnect"] = platform::Variant(1);
    Create();
    AddCommand("Internet", "Browser", "http://start.example/");
    Click("Internet");
    kernel_.settings.values["ShowStartPage"] = platform::Variant(0);
    Click("Internet");
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start Browser ", "start Browser http://start.example/"}));
}

TEST_F(CommandRouterTest, SmsMailUsesTheSuitesMailProgramOrTheBrowser) {
    kernel_.settings.values["HadFirstConnect"] = platform::Variant(1);
    Create();
    AddCommand("SMS", "SMSMail", "http://sms.example/", "/sms");
    Click("SMS");
    // Only this exact spelling of eMail/Id starts the mail program with the offline arguments; the
    // lower-case spelling below falls back to the browser, so the comparison is case-sensitive.
    kernel_.settings.sections["eMail/Id"] = platform::Variant("Orvanto eMail");
    Click("SMS");
    kernel_.settings.sections["eMail/Id"] = platform::Variant("orvanto email");
    Click("SMS");
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start Browser http://sms.example/", "start eMail /sms",
                                        "start Browser http://sms.example/"}));
}

TEST_F(CommandRouterTest, MessengerArgumentsFollowTheStoredCredentials) {
    struct Case {
        const char* user;
        const char* password;
        const char* arguments;
    };
    HostObjects& host = window_->Host();
    // A password is passed only together with a user, and an empty user gives no arguments at all;
    // the output is overwritten each time, replacing "stale". Without Messenger/Exec the call
    // reports false.
    for (const Case& c : {Case{"", "", ""}, Case{"", "secret", ""}, Case{"bob", "", "/u:bob"},
                          Case{"bob", "secret", "/u:bob /p:secret"}}) {
        kernel_.settings.sections = {{"Messenger/Exec", platform::Variant("messenger")},
                                     {"Messenger/AppUser", platform::Variant(c.user)},
                                     {"Messenger/AppPass", platform::Variant(c.password)}};
        std::string arguments = "stale";
        EXPECT_TRUE(MessengerArguments(host, arguments));
        EXPECT_EQ(arguments, c.arguments) << c.user << "/" << c.password;
    }
    kernel_.settings.sections.clear();
    std::string arguments;
    EXPECT_FALSE(MessengerArguments(host, arguments));
}

// Without Messenger/Exec, one dialog with a single close button names the program and nothing
// starts; once Exec exists, the start carries the stored user and no password option.
TEST_F(CommandRouterTest, AMissingMessengerIsToldAndNotStarted) {
    Create();
    AddCommand("Messenger", "Messenger", "");
    Click("Messenger");
    EXPECT_TRUE(EventsStartingWith("start").empty());
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].caption, "Tamsuite");
    EXPECT_NE(Dialogs()[0].text.find("Messenger"), std::string::npos);
    EXPECT_EQ(Dialogs()[0].buttonTexts, std::vector<std::string>{"Schließen"});

    kernel_.settings.sections = {{"Messenger/Exec", platform::Variant("messenger")},
                                 {"Messenger/AppUser", platform::Variant("bob")}};
    Click("Messenger");
    EXPECT_EQ(EventsStartingWith("start"), std::vector<std::string>{"start Messenger /u:bob"});
}

// With no photo program set, the command's URL goes to the browser and the offline arguments are
// not used.
TEST_F(CommandRouterTest, PhotoServiceFallsBackToTheBrowserWithoutItsProgram) {
    kernel_.settings.values["HadFirstConnect"] = platform::Variant(1);
    Create();
    AddCommand("Fotos", "Fotoservice", "http://photo.example/", "--album");
    Click("Fotos");
    EXPECT_EQ(EventsStartingWith("start"),
              std::vector<std::string>{"start Browser http://photo.example/"});
}

TEST_F(CommandRouterTest, InternalCommandsNotifyTheKernel) {
    CreateReady();
    struct Case {
        UINT id;
        const char* event;
    };
    // Each internal command yields exactly one notification; the event holds a number and a VT_I4
    // argument, except exit, which sends VT_EMPTY.
    for (const Case& c :
         {Case{ID_APP_EXIT, "notify 8 VT_EMPTY"}, Case{ID_SETTINGS, "notify 0 VT_I4 0"},
          Case{ID_PROFILES_EDIT, "notify 1 VT_I4 0"}, Case{ID_CONNECT, "notify 2 VT_I4 0"},
          Case{ID_HANGUP, "notify 3 VT_I4 0"}, Case{ID_DEVICE_SELECT, "notify 4 VT_I4 0"},
          Case{ID_USER_SWITCH, "notify 5 VT_I4 0"}, Case{ID_OPTIONS_ACCOUNT, "notify 6 VT_I4 5"},
          Case{ID_OPTIONS_UPDATES, "notify 6 VT_I4 8"}, Case{ID_OPTIONS_MODEM, "notify 6 VT_I4 1"},
          Case{ID_OPTIONS_NETWORK, "notify 6 VT_I4 2"}, Case{ID_OPTIONS_PROXY, "notify 6 VT_I4 3"},
          Case{ID_OPTIONS_PRIVACY, "notify 6 VT_I4 7"},
          Case{ID_OPTIONS_GENERAL, "notify 6 VT_I4 0"},
          Case{ID_OPTIONS_SECURITY, "notify 6 VT_I4 4"},
          Case{ID_OPTIONS_PARENTAL, "notify 6 VT_I4 6"},
          Case{ID_PROFILES_REFRESH, "notify 10 VT_I4 0"}}) {
        fake::events().clear();
        Command(c.id);
        EXPECT_EQ(EventsStartingWith("notify"), std::vector<std::string>{c.event}) << c.id;
    }
    // These three commands send no notification here.
    fake::events().clear();
    Command(0x8030);
    Command(ID_AUTODIAL_TOGGLE);
    // Entry 20200 asks for the devices only when the menu has it with a text.
    Command(20200);
    EXPECT_TRUE(EventsStartingWith("notify").empty());
    // Adding entry 20200 with a text to the first submenu makes the same command ask for the
    // devices, with the same event as ID_DEVICE_SELECT.
    HMENU programs = platform::user::getSubMenu(platform::user::getMenu(hwnd()), 0);
    ASSERT_TRUE(platform::user::appendMenu(programs, MF_STRING, 20200, "Geräte"));
    Command(20200);
    EXPECT_EQ(EventsStartingWith("notify"), std::vector<std::string>{"notify 4 VT_I4 0"});
}

// The menu entry "&Internet\tStrg+I" and the page's "Internet" are one command with one rule:
// without "ShowStartPage" both start the browser without a start page.
TEST_F(CommandRouterTest, TheInternetMenuEntryAndThePagesCommandRunTheSameRules) {
    kernel_.settings.values["HadFirstConnect"] = platform::Variant(1);
    CreateReady();
    AddCommand("Internet", "Browser", "http://start.example/");
    Click("Internet");
    Command(ID_APP_INTERNET);
    // Clicking the menu entry's text, with its shortcut and '&', is matched like a page key.
    Click("&Internet\tStrg+I");
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start Browser ", "start Browser ", "start Browser "}));
}

TEST_F(CommandRouterTest, HelpWithoutInstalledPagesAsksBeforeGoingOnline) {
    CreateReady();
    AddCommand("OfflineHelp", "Browser", "http://help.example/");
    // Answer index 1 declines, giving one question with two buttons and no start; index 0 accepts
    // and starts the browser with the OfflineHelp command's URL.
    dialogs_.SetAnswer(1);  // "Nein"
    Command(ID_HELP_SHOW);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].caption, "Tamsuite");
    EXPECT_EQ(Dialogs()[0].buttonTexts, (std::vector<std::string>{"Ja", "Nein"}));
    EXPECT_TRUE(EventsStartingWith("start").empty());
    dialogs_.SetAnswer(0);  // "Ja"
    Command(ID_HELP_SHOW);
    EXPECT_EQ(EventsStartingWith("start"),
              std::vector<std::string>{"start Browser http://help.example/"});

    // Online, the help page loads at once.
    window_->OnOnlineState(EGUI_ONLINE);
    fake::events().clear();
    Command(ID_HELP_SHOW);
    // Online, no question is asked, so the count stays at the two offline ones.
    EXPECT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(EventsStartingWith("start"),
              std::vector<std::string>{"start Browser http://help.example/"});
}

TEST_F(CommandRouterTest, InstalledHelpOpensInANewBrowserWindow) {
    // The installed help's Exec value starts with the %AppInst% token, which expands to the host
    // folder; the page opens in the browser found under the main window, without a dialog.
    SetMachineString("Software\\Orvanto\\Orvanto_Software_5\\Hilfe", "Exec",
                     "%AppInst%hilfe\\index.htm");
    CreateReady();
    Command(ID_HELP_SHOW);
    EXPECT_TRUE(Dialogs().empty());
    auto done = platform::browser::navigations(platform::browser::findBrowser(hwnd()));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back().url,
              FilePath(FolderKind::HostFolder).DirectoryPart(false) + "/hilfe/index.htm");
    EXPECT_EQ(done.back().flags, 15u);
}

TEST(HelpValue, ExpandsOnlyALeadingToken) {
    // The folders come with their final separator; the rest follows as written.
    const std::string programs = FilePath(FolderKind::HostFolder).DirectoryPart(false);
    struct Case {
        std::string value;
        std::string expanded;
    };
    // Only a leading %appinst%, in any case, expands; it is followed by '/' and the rest with
    // backslashes turned into slashes, so "%appinst%\\a.htm" gives the folder plus "//a.htm".
    // Other tokens, an unclosed token or one not at the start stay unchanged.
    for (const Case& c :
         {Case{"http://help.example/", "http://help.example/"},
          Case{"%appinst%hilfe/x.htm", programs + "/hilfe/x.htm"},
          Case{"%appinst%\\a.htm", programs + "//a.htm"}, Case{"%APPINST%", programs + "/"},
          Case{"%other%\\a.htm", "%other%\\a.htm"}, Case{"%appinst", "%appinst"},
          Case{"x%appinst%", "x%appinst%"}}) {
        EXPECT_EQ(ExpandHelpValue(c.value), c.expanded) << c.value;
    }
    // %appdata% also expands, to a folder whose ending the test checks.
    const std::string data = ExpandHelpValue("%appdata%h.htm");
    EXPECT_TRUE(data.ends_with("/Orvanto/Tamsuite/h.htm")) << data;
}

}  // namespace
}  // namespace testing_main_window
