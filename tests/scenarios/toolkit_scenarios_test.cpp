// The skinned start window as the kernel's script sees it: the bars that the layout page
// fills, read with `windows` and clicked where they are.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/scenarios/kernel_run.h"

namespace {

// Runs the kernel on a script that builds the start page from layout commands, then reads the
// window tree with `windows` and checks the bars, buttons, drop-down list and message dialog it
// shows. ParseWindows turns each tree line into a Line and keeps the count of leading spaces as
// the depth. FindChild looks up a child by id directly under a parent of a given class. Several
// tests first take a reading to learn where a control lies, then start a second run in a fresh
// root that moves or clicks at that point. Both runs must therefore use the same layout script.
class ToolkitScenarios : public ::testing::Test {
protected:
    // Each test gets a root built from its own name; the extra runs inside a test ask for roots
    // under their own names.
    std::string root_ = FreshRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The layout script every test starts with. It shows the window, registers a command and adds a
// button whose text holds #-separated fields, a connect menu and a partner button. It then loads
// mainView and ends offline. Tests append their own commands after it.
constexpr const char* kLayoutPage = R"(show
page AddCommand Internet Browser http://www.example.org/
page AddButton "Programme#CONNECT#20#8" "Internet|E-Mail"
page AddConnectMenu "Modem|DSL"
page AddPartnerButton "Partner#PARTNER#10#8" ""
page OnLoad mainView
online OFFLINE
)";

// One parsed line of a `windows` reading. The indent is the count of leading spaces and so encodes
// depth: the frame is at 0, the bars at 4 and their buttons at 6.
struct Line {
    int indent;
    std::string className;
    int id;
    int left, top, right, bottom;
    bool visible, enabled;
    std::string text;
};

// The lines of a `windows` reading.
std::vector<Line> ParseWindows(const std::string& output) {
    // The regex is static, so it is built once. A line must match as a whole. The text group is
    // greedy up to the last quote, so a text that contains quotes is still captured in full.
    static const std::regex pattern(
        R"re(^( *)(\S+) id=(-?\d+) rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+) (visible|hidden) )re"
        R"re((enabled|disabled) text="(.*)"$)re");
    std::vector<Line> lines;
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        // Lines without the window shape are skipped, so other output around the reading does not
        // break the parse.
        if (!std::regex_match(text, m, pattern)) continue;
        // The regex guarantees a digit string for every number, so stoi can only throw on a value
        // outside int range, and that fails the test.
        lines.push_back({static_cast<int>(m[1].length()), m[2], std::stoi(m[3]), std::stoi(m[4]),
                         std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]), m[8] == "visible",
                         m[9] == "enabled", m[10]});
    }
    return lines;
}

// Scans in order and remembers the indent of the latest line of parentClass. A line at the same or
// a smaller indent closes that parent. Only lines exactly two spaces deeper count as children, so
// grandchildren with the same id are ignored. The first match in document order is returned, as a
// pointer into lines.
const Line* FindChild(const std::vector<Line>& lines, const std::string& parentClass, int id) {
    int parentIndent = -1;
    for (const Line& line : lines) {
        if (line.className == parentClass) {
            parentIndent = line.indent;
            continue;
        }
        if (parentIndent >= 0 && line.indent <= parentIndent) parentIndent = -1;
        // For example, with OvConnectBar at indent 4, its buttons at 6 can match, a line at 8 is
        // passed over, and the next line at 4 ends the search under it.
        if (parentIndent >= 0 && line.indent == parentIndent + 2 && line.id == id) return &line;
    }
    return nullptr;
}

TEST_F(ToolkitScenarios, TheLayoutPageFillsTheBarsAndWindowsListsThem) {
    // `windows` is appended last, so the reading shows the tree after the whole layout script has
    // run.
    KernelRun run = RunKernel(root_, std::string(kLayoutPage) + "windows\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Line> lines = ParseWindows(OutputOf(run.out, "windows"));
    ASSERT_FALSE(lines.empty()) << run.out;
    EXPECT_EQ(lines[0].indent, 0);
    EXPECT_EQ(lines[0].text, "Tamsuite");
    // Below the frame, in stacking order of their places: header, button bar, key visual,
    // connect bar, all 636 pixels wide at the window's left.
    std::vector<std::string> bars;
    for (const Line& line : lines) {
        // An rfind at position 0 is a starts-with test for the Ov prefix. Requiring indent 4 keeps
        // the buttons at indent 6 out of the list.
        if (line.indent != 4 || line.className.rfind("Ov", 0) != 0) continue;
        bars.push_back(line.className + " " + std::to_string(line.top) + " " +
                       std::to_string(line.right - line.left));
    }
    // The expected vector follows the reading's order, so the connect bar at top 438 comes before
    // the key visual at 144.
    EXPECT_EQ(bars, (std::vector<std::string>{"OvAppHeader 0 636", "OvButtonBar 60 636",
                                              "OvConnectBar 438 636", "OvKeyVisual 144 636"}));
    // The programme button is id 0 under the button bar and keeps the layout's full text. Its left
    // of 20 matches the first number in that text.
    const Line* programme = FindChild(lines, "OvButtonBar", 0);
    ASSERT_TRUE(programme);
    EXPECT_EQ(programme->text, "Programme#CONNECT#20#8");
    EXPECT_EQ(programme->left, 20);
    const Line* connect = FindChild(lines, "OvConnectBar", 1);
    const Line* disconnect = FindChild(lines, "OvConnectBar", 2);
    const Line* partner = FindChild(lines, "OvConnectBar", 3);
    ASSERT_TRUE(connect && disconnect && partner);
    EXPECT_TRUE(connect->enabled);  // offline: connect only
    EXPECT_FALSE(disconnect->enabled);
    EXPECT_EQ(partner->left, 10);
}

TEST_F(ToolkitScenarios, TheConnectButtonClickedWhereWindowsSaysItIsConnects) {
    KernelRun reading = RunKernel(root_, std::string(kLayoutPage) + "windows\n");
    ASSERT_EQ(reading.status, 0) << reading.err;
    const std::vector<Line> lines = ParseWindows(OutputOf(reading.out, "windows"));
    const Line* connect = FindChild(lines, "OvConnectBar", 1);
    ASSERT_TRUE(connect) << reading.out;
    // Clicks the centre of the connect button as reported, so the test follows the layout rather
    // than fixed coordinates; for example, left 100 and right 140 give x 120.
    const int x = (connect->left + connect->right) / 2;
    const int y = (connect->top + connect->bottom) / 2;
    const std::string click = "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    KernelRun run = RunKernel(FreshRoot("connect-click"),
                              std::string(kLayoutPage) + click + "online ONLINE\n" + "windows\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The click's output is looked up by its exact command text, so x and y must be formatted just
    // as they were in the script.
    const std::string clicked =
        OutputOf(run.out, "click " + std::to_string(x) + " " + std::to_string(y));
    // The connect click is expected to start Browser with an empty second argument.
    EXPECT_NE(clicked.find("kernel.StartApplication(\"Browser\", \"\")"), std::string::npos)
        << clicked;
    // Online, the disconnect button takes over.
    const std::vector<Line> after = ParseWindows(OutputOf(run.out, "windows"));
    ASSERT_TRUE(FindChild(after, "OvConnectBar", 2));
    EXPECT_TRUE(FindChild(after, "OvConnectBar", 2)->enabled);
    EXPECT_FALSE(FindChild(after, "OvConnectBar", 1)->enabled);
}

TEST_F(ToolkitScenarios, HoveringAButtonOpensItsDropDownAndAClickPicks) {
    // Adds an E-Mail command, hovers over the button at 60,80 and takes two readings with 50 ms
    // advanced between them. One of those readings is then checked for an open list.
    KernelRun run = RunKernel(root_, std::string(kLayoutPage) + R"(page AddCommand E-Mail eMail ""
move 60 80
windows
advance 50
windows
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Line> lines = ParseWindows(NthOutputOf(run.out, "windows", 1));
    const Line* list = nullptr;
    // If several menu views are visible, the last one listed is kept.
    for (const Line& line : lines)
        if (line.className == "OvMenuView" && line.visible) list = &line;
    ASSERT_TRUE(list) << run.out;
    EXPECT_EQ(list->indent, 0);  // a pop-up of its own, over the page
    // The list's left edge sits two pixels right of the button's left of 20.
    EXPECT_EQ(list->left, 20 + 2);
    // Moving off the button and the list lets the list close within its 100 ms.
    KernelRun away = RunKernel(FreshRoot("drop-down-away"), std::string(kLayoutPage) + R"(move 60 80
move 300 300
advance 150
windows
)");
    ASSERT_EQ(away.status, 0) << away.err;
    for (const Line& line : ParseWindows(OutputOf(away.out, "windows")))
        EXPECT_NE(line.className, "OvMenuView");
    // Over the button, into the list, a click on its second entry runs "E-Mail".
    const int entryX = (list->left + list->right) / 2;
    // Aims at list top plus 35 pixels; with a top of 100 the move and click go to y 135.
    const int secondEntryY = list->top + 1 + 12 + 15 + 7;
    const std::string pick = "move " + std::to_string(entryX) + " " + std::to_string(secondEntryY) +
                             "\nclick " + std::to_string(entryX) + " " +
                             std::to_string(secondEntryY) + "\n";
    // This run registers E-Mail with the argument x and hovers to open the list before moving and
    // clicking. Only the start of eMail is checked, not its argument.
    KernelRun picked = RunKernel(FreshRoot("drop-down-pick"), std::string(kLayoutPage) +
                                                                  "page AddCommand E-Mail eMail x\n"
                                                                  "move 60 80\n" +
                                                                  pick);
    ASSERT_EQ(picked.status, 0) << picked.err;
    EXPECT_NE(picked.out.find("kernel.StartApplication(\"eMail\""), std::string::npos)
        << picked.out;
}

TEST_F(ToolkitScenarios, AMessageDialogIsShownListedAndAnswered) {
    KernelRun run = RunKernel(root_, std::string(kLayoutPage) +
                                         R"(page AddCommand OfflineHelp Browser http://help.example/
command 0x8016
windows
answer Ja
command 0x8016
answer Vielleicht
answer Nein
)");
    ASSERT_EQ(run.status, 0) << run.err;
    // The dialog line must start with the title and the start of the message, and must end with
    // the choices Ja|Nein.
    const std::string asked = NthOutputOf(run.out, "command 0x8016", 1);
    EXPECT_EQ(asked.rfind("dialog: \"Tamsuite\" \"Die Hilfe ist auf diesem Rechner nicht "
                          "installiert.\\nSie wird",
                          0),
              0u)
        << asked;
    EXPECT_NE(asked.find("\" \"Ja|Nein\"\n"), std::string::npos) << asked;
    // While it is open the dialog is a top-level window of its own, with its message, its
    // buttons and its header.
    const std::vector<Line> lines = ParseWindows(OutputOf(run.out, "windows"));
    const Line* dialog = nullptr;
    for (const Line& line : lines)
        if (line.indent == 0 && line.className == "#32770") dialog = &line;
    ASSERT_TRUE(dialog) << run.out;
    EXPECT_EQ(dialog->text, "Tamsuite");
    // lines[0] is the main frame, and it reads as disabled while the dialog is open.
    EXPECT_FALSE(lines[0].enabled);  // the main window waits
    EXPECT_TRUE(FindChild(lines, "#32770", 1002));
    // The button texts carry a ## suffix and a negative number: -1 for Ja and -2 for Nein.
    EXPECT_EQ(FindChild(lines, "#32770", 10)->text, "Ja##-1");
    EXPECT_EQ(FindChild(lines, "#32770", 11)->text, "Nein##-2");
    EXPECT_EQ(FindChild(lines, "#32770", 65197)->className, "OvDialogHeader");
    // "Ja" goes online for the help; "Nein" does nothing.
    EXPECT_NE(OutputOf(run.out, "answer Ja")
                  .find("kernel.StartApplication(\"Browser\", \"http://help.example/\")"),
              std::string::npos)
        << run.out;
    // An answer that names no button gives exactly this message and the failure result.
    EXPECT_EQ(OutputOf(run.out, "answer Vielleicht"),
              "kernel: the dialog has no button \"Vielleicht\"\n= 0x80004005\n");
    EXPECT_EQ(OutputOf(run.out, "answer Nein").find("StartApplication"), std::string::npos);
}

TEST_F(ToolkitScenarios, ADialogNobodyAnswersEndsWithTheScript) {
    // Only one command runs and nothing answers, so the script ends with the dialog still open.
    // The run still exits with status 0 and reports the open dialog.
    KernelRun run = RunKernel(root_, std::string(kLayoutPage) + "command 0x8016\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("kernel: the script ends with the dialog \"Tamsuite\" open\n"),
              std::string::npos)
        << run.out;
    // Without an answer nothing starts.
    EXPECT_EQ(run.out.find("StartApplication"), std::string::npos);
    KernelRun answerless =
        RunKernel(FreshRoot("no-dialog"), std::string(kLayoutPage) + "answer OK\n");
    // An answer with no dialog open is reported; only the message is checked here, not the status.
    EXPECT_NE(answerless.out.find("kernel: no dialog is open"), std::string::npos);
}

}  // namespace
