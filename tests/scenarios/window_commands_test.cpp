// The kernel's window commands: messages, menu commands, mouse, keyboard and screenshots of the
// start window in scripted runs.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/scenarios/kernel_run.h"

namespace {

// Drives the kernel's window commands from scripts and checks the results that are echoed back.
// Malformed arguments stop the run with status 2. Without a main window the commands fail, and
// after release they are refused. With the window shown they succeed. Output echoes each command
// after '>' and its result after '=', and the tests compare it exactly or pick it out by command
// text. PngSize reads a screenshot's size from the file header so that two shots can be compared.
class WindowCommands : public ::testing::Test {
protected:
    std::string root_ = FreshRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const std::string data = ReadFile(path);
    // A PNG starts with an eight-byte signature, and the width and height sit at offsets 16 and
    // 20. That makes 24 bytes the minimum.
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // Reads four bytes as a big-endian unsigned number. The cast to unsigned char stops bytes
    // above 127 from sign-extending; for example, bytes 00 00 02 7C give 636.
    auto number = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(data[i]);
        return value;
    };
    return {number(16), number(20)};
}

TEST_F(WindowCommands, MalformedArgumentsStopTheRun) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"post 0x400 zero 0\n", ":1: not a number: zero"},
        {"post 0x400 1\n", ":1: wrong number of arguments for post"},
        {"command 0x10000\n", ":1: not a command identifier: 0x10000"},
        {"command -1\n", ":1: not a command identifier: -1"},
        {"key ctrl+\n", ":1: unknown key: ctrl+"},
        {"key hyper+a\n", ":1: unknown key: hyper+a"},
        {"key f13\n", ":1: unknown key: f13"},
        {"key\n", ":1: wrong number of arguments for key"},
        {"click 10\n", ":1: wrong number of arguments for click"},
        {"move 1 y\n", ":1: not a number: y"},
        {"activate-app yes\n", ":1: not 0 or 1: yes"},
        {"screenshot\n", ":1: wrong number of arguments for screenshot"},
    };
    for (const auto& c : cases) {
        KernelRun run = RunKernel(root_, c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
    }
}

TEST_F(WindowCommands, WithoutAMainWindowTheyFail) {
    KernelRun run = RunKernel(root_, R"(post 0x0400 1 2
command 40001
key ctrl+v
click 10 10
move 10 10
activate-app 1
screenshot before.png
)");
    // Without show, every command prints the failure result and the run still exits 0. Only
    // screenshot adds a message before its result.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"(> post 0x0400 1 2
= 0x80004005
> command 40001
= 0x80004005
> key ctrl+v
= 0x80004005
> click 10 10
= 0x80004005
> move 10 10
= 0x80004005
> activate-app 1
= 0x80004005
> screenshot before.png
kernel: there is no main window
= 0x80004005
)");
}

TEST_F(WindowCommands, AfterReleaseTheyAreRefused) {
    KernelRun run = RunKernel(root_, "release\nclick 1 1\nscreenshot x.png\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // After release, the commands print only a refusal message and no result line.
    EXPECT_EQ(run.out,
              "> release\n> click 1 1\nkernel: the component is released\n"
              "> screenshot x.png\nkernel: the component is released\n");
}

TEST_F(WindowCommands, TheyReachTheMainWindow) {
    KernelRun run = RunKernel(root_, R"(show
main-window
move 20 20
click 20 20
key ctrl+v
key shift+tab
post 0x0000 0 0
activate-app 0
activate-app 1
advance 1000
pump
)");
    ASSERT_EQ(run.status, 0) << run.err;
    // main-window must succeed before the rest. The first 13 characters are exactly its result
    // line.
    ASSERT_EQ(OutputOf(run.out, "main-window").substr(0, 13), "= 0x00000000\n") << run.out;
    for (const char* command : {"move 20 20", "click 20 20", "key ctrl+v", "key shift+tab",
                                "post 0x0000 0 0", "activate-app 0", "activate-app 1"}) {
        const std::string output = OutputOf(run.out, command);
        // Only the last result line of each command is compared, so any messages printed before it
        // do not matter.
        EXPECT_EQ(output.substr(output.rfind("= ")), "= 0x00000000\n") << command << "\n"
                                                                       << run.out;
    }
}

// A layout page cannot place a view beyond the window system's coordinates, and the kernel's
// points at the ends of 32 bits reach the window without wrapping (the sanitizer build stops
// on any overflow).
TEST_F(WindowCommands, FarViewsAreRefusedAndFarPointsDoNotWrap) {
    // news and mainview give coordinates out of range and must fail, while side fits. The clicks
    // and the move use the extremes of a 32-bit int.
    KernelRun run = RunKernel(root_, R"(show
page OnLoad mainView
page AddView "news" "35971" "0" "-1" "77436" ""
page AddView "mainview" "933625989" "269" "796928773" "1" "-1"
page AddView "side" "10" "20" "30" "40" ""
pump
screenshot far.png
click 2147483647 2147483647
click -2147483648 -2147483648
click 2147483647 -2147483648
click -2147483648 2147483647
move -2147483648 -2147483648
pump
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string kFailed = "= 0x80004005\n";
    const std::string kDone = "= 0x00000000\n";
    EXPECT_EQ(OutputOf(run.out, R"(page AddView "news" "35971" "0" "-1" "77436" "")"), kFailed);
    EXPECT_EQ(
        OutputOf(run.out, R"(page AddView "mainview" "933625989" "269" "796928773" "1" "-1")"),
        kFailed);
    EXPECT_EQ(OutputOf(run.out, R"(page AddView "side" "10" "20" "30" "40" "")"), kDone);
    for (const char* command : {"click 2147483647 2147483647", "click -2147483648 -2147483648",
                                "click 2147483647 -2147483648", "click -2147483648 2147483647",
                                "move -2147483648 -2147483648"}) {
        EXPECT_EQ(OutputOf(run.out, command), kDone) << command;
    }
}

TEST_F(WindowCommands, ScreenshotsGoIntoTheUserRootOrWhereTold) {
    const std::string elsewhere = root_ + "/elsewhere.png";
    KernelRun run = RunKernel(root_, "show\nscreenshot shot.png\nscreenshot '" + elsewhere +
                                         "'\nscreenshot /nonexistent-folder/x.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputOf(run.out, "screenshot shot.png"), "= 0x00000000\n") << run.out;
    // The relative name lands under the root's user folder and the absolute path is used as given.
    // Both shots must have a nonzero size and the same size.
    const auto size = PngSize(root_ + "/user/shot.png");
    EXPECT_GT(size.first, 0u);
    EXPECT_GT(size.second, 0u);
    EXPECT_EQ(PngSize(elsewhere), size);
    const std::string failed = OutputOf(run.out, "screenshot /nonexistent-folder/x.png");
    // The message must begin with the path; the reason that follows it is not checked.
    EXPECT_EQ(failed.rfind("kernel: cannot write /nonexistent-folder/x.png: ", 0), 0u) << failed;
    EXPECT_EQ(failed.substr(failed.rfind("= ")), "= 0x80004005\n");
}

}  // namespace
