// The kernel's commands for the layout page, text commands and menu picks, reading the status
// bar and the menu, and setting up the kernel's users, profiles, devices and dialers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scenarios/kernel_run.h"

namespace {

// Each test gets its own root folder, named after the test, from FreshRoot.
class KernelCommands : public ::testing::Test {
protected:
    // FreshRoot empties the folder first, so nothing from an earlier test of the same name is left
    // in it.
    std::string root_ = FreshRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// A malformed line stops the script with status 2 and a message that starts with its line number.
// Hexadecimal values may be written with or without 0x; "0x" alone, a stray letter, a minus sign
// and the nine-digit 180040305 are refused, while the eight-digit 80040306 in the setup test is
// taken.
TEST_F(KernelCommands, MalformedArgumentsStopTheRun) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"page\n", ":1: wrong number of arguments for page"},
        {"menu-select 0x10000\n", ":1: not a command identifier: 0x10000"},
        {"menu-select\n", ":1: wrong number of arguments for menu-select"},
        {"click-key a b\n", ":1: wrong number of arguments for click-key"},
        {"status now\n", ":1: wrong number of arguments for status"},
        {"menu bar\n", ":1: wrong number of arguments for menu"},
        {"users\n", ":1: wrong number of arguments for users"},
        {"profiles A B\n", ":1: wrong number of arguments for profiles"},
        {"current-profile\n", ":1: wrong number of arguments for current-profile"},
        {"device-type modem\n", ":1: not a number: modem"},
        {"devices\n", ":1: wrong number of arguments for devices"},
        {"traffic 1 2 3\n", ":1: wrong number of arguments for traffic"},
        {"traffic 1 2 3 -1\n", ":1: not a number: -1"},
        {"query-state yes\n", ":1: not a number: yes"},
        {"autodialer-state 0x4030G\n", ":1: not a hexadecimal number: 0x4030G"},
        {"autodialer-state 0x\n", ":1: not a hexadecimal number: 0x"},
        {"autodialer-state 180040305\n", ":1: not a hexadecimal number: 180040305"},
        {"autodialer-state -1\n", ":1: not a hexadecimal number: -1"},
    };
    for (const auto& c : cases) {
        KernelRun run = RunKernel(root_, c.script);
        // Status 2 marks a script error, apart from 0 for a finished script and 1 for a kernel
        // that could not set up its root.
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
    }
}

// Before show there is no window: each call answers 0x80004005, yet the script runs on to the end
// with status 0.
TEST_F(KernelCommands, WithoutAMainWindowTheyFail) {
    KernelRun run = RunKernel(root_, R"(page OnLoad mainView
menu-select 0x801B
click-key Internet
status
menu
)");
    EXPECT_EQ(run.status, 0) << run.err;
    // page, status and menu also print the kernel's reason, while menu-select and click-key print
    // only their result.
    EXPECT_EQ(run.out, R"(> page OnLoad mainView
kernel: there is no main window
= 0x80004005
> menu-select 0x801B
= 0x80004005
> click-key Internet
= 0x80004005
> status
kernel: there is no main window
= 0x80004005
> menu
kernel: there is no main window
= 0x80004005
)");
}

// After release each call prints only the refusal, with no "= " result line.
TEST_F(KernelCommands, AfterReleaseTheyAreRefused) {
    KernelRun run = RunKernel(root_, "release\npage OnEnd\nstatus\nmenu\nclick-key x\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "> release\n> page OnEnd\nkernel: the component is released\n"
              "> status\nkernel: the component is released\n"
              "> menu\nkernel: the component is released\n"
              "> click-key x\nkernel: the component is released\n");
}

// Setup commands take effect silently, so the transcript must be exactly the script's own lines
// echoed.
TEST_F(KernelCommands, SetupCommandsPrintNothingButTheirEcho) {
    const std::string script = R"(users "Anna|Ben"
profiles 'Zuhause|Mobil|Büro'
current-profile Mobil
device-type 0x10001
devices "Modem|ISDN"
traffic 0 0 12 0
query-state 0
autodialer-state 80040306
)";
    KernelRun run = RunKernel(root_, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string echoed;
    // Walks the script one newline at a time and prefixes each line with "> ". The script ends in
    // a newline, so every line is included: "users ..." becomes "> users ...".
    for (size_t at = 0, end; (end = script.find('\n', at)) != std::string::npos; at = end + 1)
        echoed += "> " + script.substr(at, end + 1 - at);
    EXPECT_EQ(run.out, echoed);
}

// The start window shown and its layout page loaded, before `rest`.
std::string Shown(const std::string& rest) { return "show\npage OnLoad mainView\n" + rest; }

// Gives "yes", or "no: " followed by the whole text, so that a failed EXPECT_EQ shows what was
// searched.
std::string Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos ? "yes" : "no: " + text;
}

// Unknown page methods and AddCommand with too few arguments answer error codes; AddCommand with
// key, program and argument succeeds, and OnClick ONLINE notifies the kernel to connect.
TEST_F(KernelCommands, PageCallsReachTheLayoutPage) {
    KernelRun run = RunKernel(root_, Shown(R"(page Fly away
page AddCommand Internet
page GetImage logo
page AddCommand Internet Browser http://example.org/
page OnClick ONLINE
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The frame load ran: the window was shown to the kernel.
    EXPECT_EQ(Contains(OutputOf(run.out, "page OnLoad mainView"), "kernel.Notify(9, "), "yes");
    EXPECT_EQ(OutputOf(run.out, "page Fly away"), "= 0x80020006\n");
    EXPECT_EQ(OutputOf(run.out, "page AddCommand Internet"), "= 0x8002000E\n");
    EXPECT_EQ(OutputOf(run.out, "page GetImage logo"), "= 0x80004005\n");
    EXPECT_EQ(OutputOf(run.out, "page AddCommand Internet Browser http://example.org/"),
              "= 0x00000000\n");
    const std::string connect = OutputOf(run.out, "page OnClick ONLINE");
    EXPECT_EQ(Contains(connect, "kernel.Notify(2, "), "yes");
    // rfind takes the last "= " line, because the kernel's notification lines come before the
    // result.
    EXPECT_EQ(connect.substr(connect.rfind("= ")), "= 0x00000000\n");
}

// SetPage slots, notifier items and views go to the browser controls. sections, navigations and
// views then list what those controls received.
TEST_F(KernelCommands, SectionsNavigationsAndViewsOfTheBrowserControls) {
    KernelRun run = RunKernel(root_, Shown(R"(page SetPage 311060 notifFrame newsText1 "<b>Hallo\n</b>" 1
page SetPage 141271 teaserLoadFrame - http://example.org/teaser 3
page OnLoad notifFrame
set-item dashport.notifier.notifFrame newsText2 "<i>neu</i>"
set-item dashport.notifier.other newsText3 "<i>zweiter</i>"
page AddView werbung 10 20 200 100 file:///werbung.htm
page AddView werbung 1 2 3 4 file:///anders.htm
sections
navigations
views
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    // A slot put by the page shows nothing; the notifier writes into the frame it named first.
    EXPECT_EQ(OutputOf(run.out, "sections"),
              "= 0x00000000\n"
              "notifFrame newsText2 \"<i>neu</i>\"\n"
              "notifFrame newsText2 \"<i>zweiter</i>\"\n");
    const std::string navigations = OutputOf(run.out, "navigations");
    EXPECT_EQ(Contains(navigations, "\nmain \"file://"), "yes");
    EXPECT_EQ(Contains(navigations, "/standard/vexa50.htm\" 0x0 \"\"\n"), "yes");
    EXPECT_EQ(Contains(navigations, "/standard/keyvisual.htm\" 0x0 \"\"\n"), "yes");
    EXPECT_EQ(Contains(navigations, "\nview:werbung \"file:///werbung.htm\" 0x0 \"\"\n"),
              "yes");
    // The second view of the name is made, but is not in the view table.
    EXPECT_EQ(Contains(navigations, "\"file:///anders.htm\" 0x0 \"\"\n"), "yes");
    // The views table keeps only the first view of each name, with its own position and size.
    EXPECT_EQ(OutputOf(run.out, "views"),
              "= 0x00000000\nwerbung 10 20 200 100 visible \"file:///werbung.htm\"\n");
}

// The first show on a new root writes the standard skin's pages. A later show on the same root
// leaves a page the user has changed as it is.
TEST_F(KernelCommands, ANewRootGetsTheStandardSkinAndKeepsAChangedOne) {
    namespace fs = std::filesystem;
    const fs::path skin = fs::path(root_) / "machine/ProgramData/Orvanto/Orvanto_Software_5/"
                                            "Tamsuite/Oberfläche/standard";
    ASSERT_EQ(RunKernel(root_, "show\n").status, 0);
    for (const char* page : {"vexa50.htm", "mainview.htm", "notification.htm", "teaser.htm",
                             "keyvisual.htm", "skin.css"})
        EXPECT_TRUE(fs::is_regular_file(skin / page)) << page;
    // Overwrites one skin page between the two runs; the second run must not restore it.
    std::ofstream(skin / "keyvisual.htm") << "mein Bild";
    ASSERT_EQ(RunKernel(root_, "show\n").status, 0);
    std::stringstream kept;
    kept << std::ifstream(skin / "keyvisual.htm").rdbuf();
    EXPECT_EQ(kept.str(), "mein Bild");
}

// A key clicked by text must do exactly what the page's OnClick of the same key does. The online
// state is set first so that the start is not held back.
TEST_F(KernelCommands, ClickKeySendsTheTextCommandAPageItemSends) {
    KernelRun run = RunKernel(root_, Shown(R"(page AddCommand Fotos Fotoservice --album
online ONLINE
click-key Fotos
page OnClick Fotos
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string clicked = OutputOf(run.out, "click-key Fotos");
    EXPECT_EQ(Contains(clicked, "kernel.StartApplication("), "yes");
    EXPECT_EQ(clicked.substr(clicked.rfind("= ")), "= 0x00000000\n");
    // Compares the whole output, notification and result included.
    EXPECT_EQ(clicked, OutputOf(run.out, "page OnClick Fotos"));
}

// The menu pick and the command of the same identifier run on separate fresh roots, so each starts
// from the same state. Their outputs match, and so do the effects that only show after five more
// seconds.
TEST_F(KernelCommands, MenuSelectIsTheMenuPickThatCommandIs) {
    KernelRun picked = RunKernel(root_, Shown("menu-select 0x801B\nadvance 5000\n"));
    KernelRun commanded =
        RunKernel(FreshRoot("commanded"), Shown("command 0x801B\nadvance 5000\n"));
    ASSERT_EQ(picked.status, 0) << picked.err;
    const std::string output = OutputOf(picked.out, "menu-select 0x801B");
    EXPECT_EQ(Contains(output, "kernel.Notify(2, "), "yes");
    EXPECT_EQ(output, OutputOf(commanded.out, "command 0x801B"));
    EXPECT_EQ(OutputOf(picked.out, "advance 5000"), OutputOf(commanded.out, "advance 5000"));
}

// The status bar's seven fields are printed in a fixed order. The two fields set by set-item show
// their text and tooltip.
TEST_F(KernelCommands, StatusShowsTheSevenFields) {
    KernelRun run = RunKernel(root_, Shown(R"(set-item dashport.statusbar.help text "Hallo Welt"
set-item dashport.statusbar.onlstate tooltip 'Nicht verbunden'
status
)"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string status = OutputOf(run.out, "status");
    const char* expected[] = {
        "= 0x00000000\n",
        "\nfield 0 help: \"Hallo Welt\" +100 tip: \"\"\n",
        "\nfield 1 uprof: ",
        "\nfield 2 aprof: ",
        "\nfield 3 onlstate: \"\" +0 tip: \"Nicht verbunden\"\n",
        "\nfield 4 extra: ",
        "\nfield 5 clock: ",
        "\nfield 6 icon: \"\" +0 tip: \"\" icon: yes 16x16 #",
    };
    size_t at = 0;
    // Each piece is searched from just past the previous match, so the pieces must appear in this
    // order. The leading "= 0x00000000\n" is found at 0, the first field after it, and so on.
    for (const char* line : expected) {
        const size_t found = status.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << status;
        at = found + 1;
    }
}

// Each setup as the component then shows it: the menu is built when the window is made (every
// entry drawn by the skin), the online state is taken once the layout page has loaded.
TEST_F(KernelCommands, SetupReachesTheComponent) {
    // setup runs before the window is made, afterLoad after the layout page has loaded, and
    // reading prints the menu or the status bar, in which line must appear.
    struct Case {
        const char* setup;
        const char* afterLoad;
        const char* reading;
        const char* line;
    } cases[] = {
        {"users 'Anna|Ben'\n", "", "menu", "\n  0x4E22 \"Ben\" enabled owner-drawn\n"},
        {"users ''\n", "", "menu", "\npopup \"&Benutzer\" greyed owner-drawn\n"},
        {"profiles 'Zuhause|Mobil'\ncurrent-profile Mobil\n", "", "menu",
         "\n    0x4E85 \"Mobil\" enabled checked owner-drawn\n"},
        {"profiles Zuhause\n", "", "menu", "\n  popup \"Zugangs&profil\" greyed owner-drawn\n"},
        {"autodialer-state 0x40307\n", "", "menu",
         "\n  0x900E \"Automatische Einwahl &unterbrechen\" greyed owner-drawn\n"},
        {"autodialer-state 40304\n", "", "menu",
         "\n  0x900E \"Automatische Einwahl &unterbrechen\" enabled owner-drawn\n"},
        {"query-state 1\ndevices 'Modem|ISDN'\n", "online OFFLINE\n", "menu",
         "\n  0x801D \"Zugangs&gerät wählen...\" enabled owner-drawn\n"},
        {"query-state 0\ndevices 'Modem|ISDN'\n", "online OFFLINE\n", "menu",
         "\n  0x801D \"Zugangs&gerät wählen...\" greyed owner-drawn\n"},
        {"current-profile Mobil\n", "online ONLINE\n", "status",
         "\nfield 2 aprof: \"\" +0 tip: \"Mobil\"\n"},
    };
    int number = 0;
    for (const auto& c : cases) {
        // A fresh root per case, numbered "setup-1", "setup-2" and so on, so one case's settings
        // cannot reach the next.
        const std::string root = FreshRoot("setup-" + std::to_string(++number));
        // For the first case the script is "users 'Anna|Ben'\nshow\npage OnLoad mainView\nmenu\n",
        // and the expected line is Ben, the second user, at 0x4E22.
        KernelRun run = RunKernel(root, c.setup + Shown(c.afterLoad) + c.reading + "\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Contains(OutputOf(run.out, c.reading), c.line), "yes") << c.setup;
    }
}

// The connection icon as `status` prints it, after `script`.
std::string IconAfter(const std::string& root, const std::string& script) {
    // Runs a whole script on root, then a status reading at the end.
    KernelRun run = RunKernel(root, Shown(script) + "status\n");
    const std::string status = OutputOf(run.out, "status");
    const size_t icon = status.find("\nfield 6 icon: ");
    // Skips the newline before the field, so the text runs from "field 6 icon: " to the end of the
    // status output.
    return icon == std::string::npos ? "(none)" : status.substr(icon + 1);
}

// Four runs on the same root. Traffic on the third and fourth counters changes the picture, and
// another device type gives another picture again.
TEST_F(KernelCommands, DeviceTypeAndTrafficReachTheConnectionIcon) {
    const std::string idle = IconAfter(root_, "device-type 1\nonline ONLINE\nadvance 1000\n");
    const std::string busy =
        IconAfter(root_, "device-type 1\nonline ONLINE\ntraffic 0 0 0 7\nadvance 1000\n");
    const std::string otherDevice = IconAfter(root_, "device-type 2\nonline ONLINE\n");
    EXPECT_NE(idle, "(none)");
    EXPECT_NE(idle, busy);
    EXPECT_NE(idle, otherDevice);
    EXPECT_NE(busy, otherDevice);
    // Counters the component ignores leave the picture as it was.
    EXPECT_EQ(IconAfter(root_, "device-type 1\nonline ONLINE\ntraffic 5 5 0 0\nadvance 1000\n"),
              idle);
}

}  // namespace
