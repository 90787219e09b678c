// The layout page's commands, the connection clock, the automatic hang-up and the menus built
// for the user and the connection, played end to end through the kernel.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/scenarios/kernel_run.h"

namespace {

class LayoutScenario : public ::testing::Test {
protected:
    std::string root_ = FreshRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The line of `text` that starts with `prefix`, without its line end.
std::string LineStarting(const std::string& text, const std::string& prefix) {
    const size_t at = text.rfind(prefix, 0) == 0 ? 0 : text.find("\n" + prefix);
    if (at == std::string::npos) return "(none)";
    const size_t from = at == 0 ? 0 : at + 1;
    return text.substr(from, text.find('\n', from) - from);
}

// The start window shown and its layout page loaded, before `rest`.
std::string Shown(const std::string& rest) { return "show\npage OnLoad mainView\n" + rest; }

// --- Automatic hang-up ---------------------------------------------------------------------

constexpr const char* kHangUp = "kernel.Notify(3, VT_EMPTY)\n";

// Goes online right after the layout page loads, then advances second by second for `seconds`,
// playing `events[s]` after second s. Gives the seconds whose tick sent the hang-up.
std::vector<int> HangUpSeconds(const std::string& root, const std::string& settings,
                               const std::map<int, std::string>& events, int seconds) {
    std::string script = settings + Shown("online ONLINE\n");
    for (int s = 1; s <= seconds; ++s) {
        script += "advance 1000\n";
        if (auto found = events.find(s); found != events.end()) script += found->second;
    }
    KernelRun run = RunKernel(root, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<int> hangUps;
    int second = 0;
    for (const Step& step : Steps(run.out)) {
        if (step.command == "advance 1000") ++second;
        if (step.output.find(kHangUp) != std::string::npos) hangUps.push_back(second);
    }
    return hangUps;
}

const std::string kFiveMinutes = "user-i4 AutoHangup 1\nuser-i4 AutoHangupTimeout 5\n";

TEST_F(LayoutScenario, TheAutomaticHangUpComesAtTheFirstTickAfterTheTimeOut) {
    struct Case {
        const char* name;
        std::string settings;
        std::map<int, std::string> events;
        std::vector<int> hangUps;
    } cases[] = {
        {"idle", kFiveMinutes, {}, {301}},
        // The tick at 201 sees the traffic: the deadline moves to 201 + 300.
        {"third counter",
         kFiveMinutes,
         {{200, "traffic 0 0 1 0\n"}, {201, "traffic 0 0 0 0\n"}},
         {502}},
        {"fourth counter",
         kFiveMinutes,
         {{200, "traffic 0 0 0 1\n"}, {201, "traffic 0 0 0 0\n"}},
         {502}},
        {"first two counters",
         kFiveMinutes,
         {{200, "traffic 1 1 0 0\n"}, {201, "traffic 0 0 0 0\n"}},
         {301}},
        {"restart-timer", kFiveMinutes, {{200, "restart-timer\n"}}, {501}},
        {"switched off", "user-i4 AutoHangup 0\nuser-i4 AutoHangupTimeout 5\n", {}, {}},
        {"no time-out", "user-i4 AutoHangup 1\n", {}, {}},
        {"one minute", "user-i4 AutoHangup 1\nuser-i4 AutoHangupTimeout 1\n", {}, {61}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            HangUpSeconds(FreshRoot(std::string("hang-up-") + c.name), c.settings, c.events, 560),
            c.hangUps)
            << c.name;
    }
}

// The kernel hangs up at once on the notification, so the repeat ends with the online state;
// the next connection reads the settings again and runs a whole new time-out.
TEST_F(LayoutScenario, TheHangUpStopsWithTheStateAndStartsOverOnTheNextConnection) {
    const std::string oneMinute = "user-i4 AutoHangup 1\nuser-i4 AutoHangupTimeout 1\n";
    EXPECT_EQ(HangUpSeconds(root_, oneMinute, {{100, "online ONLINE\n"}}, 200),
              (std::vector<int>{61, 161}));

    KernelRun run = RunKernel(FreshRoot("transcript"),
                              oneMinute + Shown("online ONLINE\nadvance 60000\nadvance 1000\n"
                                                "advance 5000\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputOf(run.out, "advance 60000"), "");
    EXPECT_EQ(OutputOf(run.out, "advance 1000"),
              std::string(kHangUp) + "dashport.SetOnlineState(EGUI_OFFLINE) = 0x00000000\n");
    EXPECT_EQ(OutputOf(run.out, "advance 5000"), "");
}

// --- Connection clock ----------------------------------------------------------------------

std::string ClockAfter(const std::string& transcript, int statusRun) {
    return LineStarting(NthOutputOf(transcript, "status", statusRun), "field 5 clock: ");
}

TEST_F(LayoutScenario, OnlineTwiceKeepsTheClockAndConnectingInBetweenRestartsIt) {
    KernelRun run = RunKernel(root_, Shown(R"(online ONLINE
advance 10000
online ONLINE
advance 1000
status
online CONNECTING
online ONLINE
advance 2000
status
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ClockAfter(run.out, 1), "field 5 clock: \"00:00:11\" +100 tip: \"\"");
    EXPECT_EQ(ClockAfter(run.out, 2), "field 5 clock: \"00:00:02\" +100 tip: \"\"");
}

// A whole day of ticks: the slowest scenario here.
TEST_F(LayoutScenario, AfterADayOnlineTheClockCountsTheHoursFromZeroAgain) {
    KernelRun run = RunKernel(root_, Shown(R"(online ONLINE
advance 86399000
status
advance 4000
status
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ClockAfter(run.out, 1), "field 5 clock: \"23:59:59\" +100 tip: \"\"");
    EXPECT_EQ(ClockAfter(run.out, 2), "field 5 clock: \"00:00:03\" +100 tip: \"\"");
}

// --- Commands ------------------------------------------------------------------------------

std::string Started(const std::string& app, const std::string& args) {
    return "kernel.StartApplication(\"" + app + "\", \"" + args + "\")\nkernel: start " + app +
           (args.empty() ? "" : " " + args) + "\n= 0x00000000\n";
}

const std::string kTourCommands =
    "page AddCommand WebTour Browser http://tour.example.org/\n"
    "page AddCommand Nachrichten Browser http://news.example.org/\n"
    "online ONLINE\n"
    "click-key Nachrichten\n"
    "click-key Nachrichten\n";

// Each user's first browser start goes to the web tour, once; the flag lives with the user.
TEST_F(LayoutScenario, TheFirstBrowserStartOfEachUserGoesToTheWebTour) {
    KernelRun anna =
        RunKernel(root_, "users \"Anna|Ben\"\n" + Shown(kTourCommands) + "menu-select 20002\n");
    ASSERT_EQ(anna.status, 0) << anna.err;
    EXPECT_EQ(NthOutputOf(anna.out, "click-key Nachrichten", 1),
              "user.Write(1, \"HadFirstConnect\", VT_I4 1)\n" +
                  Started("Browser", "http://tour.example.org/"));
    EXPECT_EQ(NthOutputOf(anna.out, "click-key Nachrichten", 2),
              Started("Browser", "http://news.example.org/"));

    // The kernel now starts as Ben, the second user, who has not been online yet.
    KernelRun ben = RunKernel(root_, Shown(kTourCommands));
    ASSERT_EQ(ben.status, 0) << ben.err;
    EXPECT_EQ(NthOutputOf(ben.out, "click-key Nachrichten", 1),
              "user.Write(2, \"HadFirstConnect\", VT_I4 1)\n" +
                  Started("Browser", "http://tour.example.org/"));
    EXPECT_EQ(NthOutputOf(ben.out, "click-key Nachrichten", 2),
              Started("Browser", "http://news.example.org/"));

    const std::string hive = ReadFile(root_ + "/user/registry/HKCU.reg");
    for (const char* user : {"Anna", "Ben"}) {
        const size_t section = hive.find(std::string("\\Users\\") + user + "]\n");
        ASSERT_NE(section, std::string::npos) << user << "\n" << hive;
        const std::string values = hive.substr(section, hive.find("\n[", section) - section);
        EXPECT_NE(values.find("\n\"HadFirstConnect\"=dword:00000001\n"), std::string::npos)
            << user << "\n"
            << hive;
    }
}

TEST_F(LayoutScenario, InternetOpensItsStartPageOnlyWhenShowStartPageIsSet) {
    KernelRun run = RunKernel(root_, "user-i4 HadFirstConnect 1\n" + Shown(R"(online ONLINE
page AddCommand Internet Browser http://start.example.org/
click-key Internet
user-i4 ShowStartPage 0
click-key internet
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputOf(run.out, "click-key Internet"), Started("Browser", ""));
    EXPECT_EQ(OutputOf(run.out, "click-key internet"),
              Started("Browser", "http://start.example.org/"));
}

// Keys match whatever their case, blanks, hyphens, dots and ampersands, up to a "^" or a tab.
TEST_F(LayoutScenario, KeysAreNormalisedAndALaterAlikeKeyIsDropped) {
    const char* clicks[] = {
        "click-key email",      "click-key \"E MAIL\"", "click-key \"e.mail\tStrg+E\"",
        "click-key E-Mail^Alt", "page OnClick E&-mail", "menu-select 0x7D02"};
    const char* misses[] = {"click-key \"e\tmail\"", "click-key Email2", "click-key -"};
    std::string script = Shown(R"(online ONLINE
page AddCommand E-Mail eMail ""
page AddCommand "e mail" Other first
page AddCommand E.&Mail Other second
)");
    for (const char* line : clicks) script += std::string(line) + "\n";
    for (const char* line : misses) script += std::string(line) + "\n";
    KernelRun run = RunKernel(root_, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputOf(run.out, "page AddCommand \"e mail\" Other first"), "= 0x00000000\n");
    for (const char* line : clicks)
        EXPECT_EQ(OutputOf(run.out, line), Started("eMail", "")) << line;
    for (const char* line : misses) EXPECT_EQ(OutputOf(run.out, line), "= 0x00000000\n") << line;
}

// One run plays every case: each starts from a user without messenger values.
TEST_F(LayoutScenario, TheMessengerGetsTheUsersCredentials) {
    struct Case {
        const char* values;
        const char* started;  // null: not installed, nothing starts
    } cases[] = {
        {"", nullptr},
        {"user Messenger/AppUser anna\nuser Messenger/AppPass geheim\n", nullptr},
        {"user Messenger/Exec im.sh\n", ""},
        {"user Messenger/Exec im.sh\nuser Messenger/AppPass geheim\n", ""},
        {"user Messenger/Exec im.sh\nuser Messenger/AppUser anna\n", "/u:anna"},
        // The kernel prints no password: the component's arguments hold it, the transcript
        // shows it masked.
        {"user Messenger/Exec im.sh\nuser Messenger/AppUser anna\nuser Messenger/AppPass geheim\n",
         "/u:anna /p:***"},
    };
    std::string script = Shown("online ONLINE\npage AddCommand Messenger Messenger --all\n");
    for (const auto& c : cases) {
        script +=
            "user-del Messenger/Exec\nuser-del Messenger/AppUser\nuser-del Messenger/AppPass\n";
        script += std::string(c.values) + "click-key Messenger\n";
        // Without the messenger a message dialog says so, and waits for its answer.
        if (c.started == nullptr) script += "answer Schließen\n";
    }
    KernelRun run = RunKernel(root_, script, {"--trace-reads"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("geheim"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("geheim"), std::string::npos) << run.err;
    int number = 0;
    for (const auto& c : cases) {
        const std::string clicked = NthOutputOf(run.out, "click-key Messenger", ++number);
        EXPECT_EQ(clicked.rfind("settings.ReadInSection(1, \"Messenger\", \"Exec\")\n", 0), 0u)
            << clicked;
        if (c.started == nullptr) {
            EXPECT_EQ(clicked.find("StartApplication"), std::string::npos) << c.values << clicked;
        } else {
            const std::string tail = Started("Messenger", c.started);
            ASSERT_GE(clicked.size(), tail.size()) << c.values;
            EXPECT_EQ(clicked.substr(clicked.size() - tail.size()), tail) << c.values;
        }
    }
}

// --- Menus ---------------------------------------------------------------------------------

// The top-level pop-up labelled `label` in the output of `menu`, down to the next top-level entry.
std::string TopPopup(const std::string& menu, const std::string& label) {
    const std::string head = "popup \"" + label + "\"";
    const size_t from = menu.rfind(head, 0) == 0 ? 0 : menu.find("\n" + head);
    if (from == std::string::npos) return "(none)";
    const size_t start = from == 0 ? 0 : from + 1;
    const size_t next = menu.find("\npopup ", start);
    return menu.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
}

// The connection's commands through a connect and a hang-up from the layout page: every one
// that can be enabled offline (several devices, several profiles, the kernel answering 1), and
// online all but hang-up greyed.
TEST_F(LayoutScenario, TheConnectionMenuFollowsTheOnlineState) {
    KernelRun run = RunKernel(root_,
                              "profiles \"Zuhause|Mobil\"\ncurrent-profile Mobil\n"
                              "query-state 1\ndevices \"Modem|ISDN\"\n" +
                                  Shown(R"(online OFFLINE
menu
page OnClick ONLINE
advance 3000
menu
page OnClick HANGUP
menu
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    const char* offline = R"(popup "&Verbindung" enabled owner-drawn
  0x801B "&Verbinden\tStrg+V" enabled owner-drawn
  popup "Zugangs&profil" enabled owner-drawn
    0x4E84 "Zuhause" enabled owner-drawn
    0x4E85 "Mobil" enabled checked owner-drawn
  0x801C "&Trennen" greyed owner-drawn
  separator
  0x801D "Zugangs&gerät wählen..." enabled owner-drawn
  0x9009 "&Modem und ISDN..." enabled owner-drawn
  0x801A "Zugangsprofile &bearbeiten..." enabled owner-drawn
  0x9021 "Zugangsprofile &aktualisieren" enabled owner-drawn
  separator
  0x900D "Automatische &Einwahl ein/aus" enabled owner-drawn
  0x900E "Automatische Einwahl &unterbrechen" enabled owner-drawn
)";
    const char* online = R"(popup "&Verbindung" enabled owner-drawn
  0x801B "&Verbinden\tStrg+V" greyed owner-drawn
  popup "Zugangs&profil" greyed owner-drawn
    0x4E84 "Zuhause" enabled owner-drawn
    0x4E85 "Mobil" enabled checked owner-drawn
  0x801C "&Trennen" enabled owner-drawn
  separator
  0x801D "Zugangs&gerät wählen..." greyed owner-drawn
  0x9009 "&Modem und ISDN..." greyed owner-drawn
  0x801A "Zugangsprofile &bearbeiten..." greyed owner-drawn
  0x9021 "Zugangsprofile &aktualisieren" enabled owner-drawn
  separator
  0x900D "Automatische &Einwahl ein/aus" greyed owner-drawn
  0x900E "Automatische Einwahl &unterbrechen" greyed owner-drawn
)";
    EXPECT_NE(OutputOf(run.out, "advance 3000").find("SetOnlineState(EGUI_ONLINE)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(TopPopup(NthOutputOf(run.out, "menu", 1), "&Verbindung"), offline);
    EXPECT_EQ(TopPopup(NthOutputOf(run.out, "menu", 2), "&Verbindung"), online);
    EXPECT_EQ(TopPopup(NthOutputOf(run.out, "menu", 3), "&Verbindung"), offline);
}

// `menu` shows each pop-up as it opens: the information page's entry is greyed while no page
// is there, and switching the automatic dialer turns it the other way each time.
TEST_F(LayoutScenario, TheMenuShowsThePopUpsAsTheyOpen) {
    KernelRun run =
        RunKernel(root_, "autodialer-state 40304\n" +
                             Shown("menu\ncommand 0x900D\nmenu\ncommand 0x900D\nmenu\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(TopPopup(NthOutputOf(run.out, "menu", 1), "&Hilfe")
                  .find("0x8022 \"&Aktuelle Informationen\" greyed owner-drawn\n"),
              std::string::npos)
        << run.out;
    const std::string pause = "0x900E \"Automatische Einwahl &unterbrechen\" ";
    EXPECT_NE(NthOutputOf(run.out, "menu", 1).find(pause + "enabled"), std::string::npos);
    EXPECT_NE(NthOutputOf(run.out, "menu", 2).find(pause + "greyed"), std::string::npos) << run.out;
    EXPECT_NE(NthOutputOf(run.out, "menu", 3).find(pause + "enabled"), std::string::npos);
}

// The access-profile pop-up inside the connection menu of the output of `menu`.
std::string ProfilePopup(const std::string& menu) {
    const std::string connection = TopPopup(menu, "&Verbindung");
    const size_t from = connection.find("\n  popup \"Zugangs&profil\"");
    if (from == std::string::npos) return "(none)";
    const size_t end = connection.find("\n  0x", from + 1);
    return connection.substr(from + 1, end == std::string::npos ? std::string::npos : end - from);
}

TEST_F(LayoutScenario, OneAccessProfileBuildsNoPopUp) {
    KernelRun run = RunKernel(root_, "profiles Zuhause\ncurrent-profile Zuhause\n" +
                                         Shown("online OFFLINE\nmenu\nmenu-select 20100\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The menu bar's own placeholder stays, greyed even offline.
    EXPECT_EQ(ProfilePopup(OutputOf(run.out, "menu")),
              "  popup \"Zugangs&profil\" greyed owner-drawn\n    separator\n");
    // There is no entry 20100 to take a name from.
    EXPECT_EQ(OutputOf(run.out, "menu-select 20100"), "= 0x00000000\n");
}

TEST_F(LayoutScenario, PickingAnAccessProfileSelectsWritesAndChecksIt) {
    KernelRun run = RunKernel(root_, "profiles \"Zuhause|Mobil|Büro\"\ncurrent-profile Mobil\n" +
                                         Shown("online OFFLINE\nmenu\nmenu-select 20102\nmenu\n"
                                               "status\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ProfilePopup(NthOutputOf(run.out, "menu", 1)),
              R"(  popup "Zugangs&profil" enabled owner-drawn
    0x4E84 "Zuhause" enabled owner-drawn
    0x4E85 "Mobil" enabled checked owner-drawn
    0x4E86 "Büro" enabled owner-drawn
)");
    EXPECT_EQ(OutputOf(run.out, "menu-select 20102"),
              "profile.SelectProfile(\"Büro\")\n"
              "user.Write(1, \"AccessProfile\", VT_BSTR \"Büro\")\n= 0x00000000\n");
    EXPECT_EQ(ProfilePopup(NthOutputOf(run.out, "menu", 2)),
              R"(  popup "Zugangs&profil" enabled owner-drawn
    0x4E84 "Zuhause" enabled owner-drawn
    0x4E85 "Mobil" enabled owner-drawn
    0x4E86 "Büro" enabled checked owner-drawn
)");
    const std::string field = LineStarting(OutputOf(run.out, "status"), "field 2 aprof: ");
    EXPECT_EQ(field.rfind("field 2 aprof: \"Büro\" +100 tip: ", 0), 0u) << field;
}

// The check follows the exact name: an entry that differs only in case stays unchecked, both
// when the menu is built and when a profile is picked.
TEST_F(LayoutScenario, AProfileNameDifferingOnlyInCaseChecksNothing) {
    KernelRun built =
        RunKernel(root_, "profiles \"Zuhause|Mobil\"\ncurrent-profile MOBIL\n" + Shown("menu\n"));
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(ProfilePopup(OutputOf(built.out, "menu")),
              R"(  popup "Zugangs&profil" enabled owner-drawn
    0x4E84 "Zuhause" enabled owner-drawn
    0x4E85 "Mobil" enabled owner-drawn
)");

    KernelRun picked =
        RunKernel(FreshRoot("picked"), "profiles \"Mobil|mobil\"\ncurrent-profile Mobil\n" +
                                           Shown("menu-select 20101\nmenu\n"));
    ASSERT_EQ(picked.status, 0) << picked.err;
    EXPECT_EQ(ProfilePopup(OutputOf(picked.out, "menu")),
              R"(  popup "Zugangs&profil" enabled owner-drawn
    0x4E84 "Mobil" enabled owner-drawn
    0x4E85 "mobil" enabled checked owner-drawn
)");
}

TEST_F(LayoutScenario, TheUserListGivesOneEntryPerNameThatStartsTheUser) {
    KernelRun run =
        RunKernel(root_, "users \"A||B|\"\n" + Shown("menu\nmenu-select 20001\nmenu-select 20002\n"
                                                     "menu-select 20003\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(TopPopup(OutputOf(run.out, "menu"), "&Benutzer"),
              R"(popup "&Benutzer" enabled owner-drawn
  0x4E21 "A" enabled owner-drawn
  0x4E22 "B" enabled owner-drawn
)");
    EXPECT_EQ(OutputOf(run.out, "menu-select 20001"),
              "kernel.StartApplication(\"A\", \"\")\nkernel: user A\n= 0x00000000\n");
    EXPECT_EQ(OutputOf(run.out, "menu-select 20002"),
              "kernel.StartApplication(\"B\", \"\")\nkernel: user B\n= 0x00000000\n");
    EXPECT_EQ(OutputOf(run.out, "menu-select 20003"), "= 0x00000000\n");
}

}  // namespace
