// The kernel and the component end to end: scripts on a fresh root and their transcripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/scenarios/kernel_run.h"

namespace {

class KernelScenario : public ::testing::Test {
protected:
    // FreshRoot gives each test an empty root named after it.
    std::string root_ = FreshRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(KernelScenario, ShowsAndAnswersItemCalls) {
    KernelRun run = RunKernel(root_, R"(# first visit
show
main-window
get-item dashport.statusbar.clock enable
get-item dashport.statusbar  text
set-item dashport.statusbar.help text "Hallo \"Welt\""
set-item pilot.notifier.news anything
set-item dashport.menu.internet bogus
set-item-i4 dashport.statusbar.extra tooltip 42
online CONNECTING
online 2
update-ready
restart-timer
release
)");
    EXPECT_EQ(run.status, 0) << run.err;
    // Every command is echoed with "> ", and each item call is followed by its result. get-item
    // also prints the value, and release prints no result.
    EXPECT_EQ(run.out, R"(> show
= 0x00000000
> main-window
= 0x00000000
value: VT_I4 65568
> get-item dashport.statusbar.clock enable
= 0x00000000
value: VT_BSTR ""
> get-item dashport.statusbar  text
= 0x80040701
> set-item dashport.statusbar.help text "Hallo \"Welt\""
= 0x00000000
> set-item pilot.notifier.news anything
= 0x00000000
> set-item dashport.menu.internet bogus
= 0x80040702
> set-item-i4 dashport.statusbar.extra tooltip 42
= 0x00000000
> online CONNECTING
= 0x00000000
> online 2
= 0x00000000
> update-ready
= 0x00000000
> restart-timer
= 0x00000000
> release
)");
}

// With --trace-reads every read the component makes from the kernel is printed before that
// command's result.
TEST_F(KernelScenario, TracesReadsWhenAsked) {
    KernelRun run = RunKernel(root_, "show\nset-item dashport.menu.x status\n", {"--trace-reads"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Building the window's menus reads the users, the devices, the profiles and the
    // automatic dialer's state.
    EXPECT_EQ(run.out, R"(> show
kernel.GetSettings()
settings.UserList(1)
settings.DeviceText()
profile.StartEnumeration()
profile.CurrentProfileName()
profile.FirstProfileName()
profile.NextProfileName()
autodialer.State()
= 0x00000000
> set-item dashport.menu.x status
autodialer.State()
= 0x00000000
)");
}

// dial-delay sets how long a dial takes on the script's clock, which moves only by advance. The
// online state changes at exactly 2000 ms, not at 1999.
TEST_F(KernelScenario, DialsOnVirtualTimeAndHangsUp) {
    KernelRun run = RunKernel(root_, R"(show
dial-delay 2000
dial
advance 1999
advance 1
hangup
)");
    EXPECT_EQ(run.status, 0) << run.err;
    // dial-delay, dial and the advances print no result lines of their own; only the state changes
    // the component is told about appear.
    EXPECT_EQ(run.out, R"(> show
= 0x00000000
> dial-delay 2000
> dial
dashport.SetOnlineState(EGUI_CONNECTING) = 0x00000000
> advance 1999
> advance 1
dashport.SetOnlineState(EGUI_ONLINE) = 0x00000000
> hangup
dashport.SetOnlineState(EGUI_OFFLINE) = 0x00000000
)");
}

// A hang-up before the dial delay has passed means no online state ever comes, even ten seconds
// later.
TEST_F(KernelScenario, AHangUpCancelsAPendingDial) {
    KernelRun run = RunKernel(root_, "show\ndial\nhangup\nadvance 10000\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("EGUI_ONLINE"), std::string::npos) << run.out;
}

TEST_F(KernelScenario, UserValuesPersistInTheRootsUserHive) {
    // User values go into the root's HKCU.reg. A "/" in a name makes a subkey under the standard
    // user's key.
    KernelRun first = RunKernel(root_, "user-i4 AutoHangupTimeout 5\nuser Messenger/Exec 'im.sh'\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string hive = ReadFile(root_ + "/user/registry/HKCU.reg");
    EXPECT_NE(hive.find("\"AutoHangupTimeout\"=dword:00000005"), std::string::npos) << hive;
    EXPECT_NE(hive.find("Users\\Standard\\Messenger]\n\"Exec\"=\"im.sh\""), std::string::npos)
        << hive;

    // A second run on the same root, so the value written by the first run is there to delete.
    KernelRun second = RunKernel(root_, "user-del AutoHangupTimeout\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadFile(root_ + "/user/registry/HKCU.reg").find("AutoHangupTimeout"),
              std::string::npos);
}

// The first show writes the class registration and the machine settings into the root's registry
// files.
TEST_F(KernelScenario, AFreshRootIsSetUp) {
    KernelRun run = RunKernel(root_, "show\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string classes = ReadFile(root_ + "/machine/registry/HKCR.reg");
    EXPECT_NE(classes.find("[HKEY_CLASSES_ROOT\\CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}\\InprocServer32]"),
              std::string::npos);
    const std::string machine = ReadFile(root_ + "/machine/registry/HKLM.reg");
    EXPECT_NE(machine.find("\"tracefilemax\"=dword:0007a120"), std::string::npos) << machine;
}

// A root whose registry cannot take the set-up stops the kernel with the reason, and keeps
// nothing of the set-up.
TEST_F(KernelScenario, ARootWhoseRegistryCannotBeWrittenIsReported) {
    const std::string registry = root_ + "/machine/registry";
    const std::string machineHive = registry + "/HKLM.reg";
    // spoilt names the case for failure messages; reason is the text expected after the kernel's
    // fixed prefix.
    struct Case {
        const char* spoilt;
        bool folder;  // else a file with a value outside any key
        std::string reason;
    } cases[] = {
        {"a broken machine hive", false, machineHive + ":3: value line without a key"},
        {"a folder where the machine hive belongs", true,
         machineHive + ": cannot read: Is a directory"},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the root from nothing, so the registry folder holds only the spoilt
        // machine hive.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(registry);
        if (c.folder)
            std::filesystem::create_directory(machineHive);
        else
            std::ofstream(machineHive) << "Windows Registry Editor Version 5.00\n\n\"A\"=dword:1\n";
        KernelRun run = RunKernel(root_, "show\n");
        // Status 1 is the kernel failing to set up the root, apart from 2 for a script error.
        EXPECT_EQ(run.status, 1) << c.spoilt;
        EXPECT_EQ(run.err, "dashport-kernel: cannot write the machine settings: " + c.reason + "\n")
            << c.spoilt;
        EXPECT_EQ(run.out, "") << c.spoilt;
        // The set-up is given up entirely: not even the class hive is written.
        EXPECT_FALSE(std::filesystem::exists(registry + "/HKCR.reg")) << c.spoilt;
    }
}

TEST_F(KernelScenario, MalformedLinesStopTheRunWithTheirNumber) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"show\nfly away\n", ":2: unknown command: fly"},
        {"# comment\n\nget-item 'unterminated\n", ":3: unterminated quote"},
        {"show 1 2\n", ":1: wrong number of arguments for show"},
        {"advance soon\n", ":1: not a number: soon"},
    };
    for (const auto& c : cases) {
        KernelRun run = RunKernel(root_, c.script);
        // run.err holds the path of the script file before the line number, so only the message's
        // tail is checked.
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(KernelScenario, CallsAfterReleaseAreRefused) {
    KernelRun run = RunKernel(root_, "release\nshow\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Even show is refused once the component is released.
    EXPECT_EQ(run.out, "> release\n> show\nkernel: the component is released\n");
}

}  // namespace
