/*
 * Tests HelpFile: its path beside the executable, which object is current, and which window owns
 * its message boxes and viewer. The fixture hooks message boxes so each request is recorded and
 * answered at once, opens visible popup frames that become the active window, and can write a help
 * folder holding two pages. Every window a test opens or finds is destroyed in TearDown, and the
 * application is deactivated so the next test starts with no active window.
 */
#include "support/help_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/system/roots.h"
#include "platform/user/controls/html_help.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace {

namespace fs = std::filesystem;
namespace user = platform::user;

constexpr const char* kFrameClass = "HelpFileTestFrame";

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

// The folder the help files lie in: the one of the running executable.
std::string hostFolder() { return fs::path(platform::hostExecutable()).parent_path().string(); }

class HelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class is registered once per process; the static keeps later tests from registering
        // it again.
        static const bool registered = [] {
            user::WindowClass frame;
            frame.className = kFrameClass;
            frame.windowProc = frameProc;
            return user::registerClass(frame) != 0;
        }();
        ASSERT_TRUE(registered);
        // Answering IDOK without showing anything lets a missing help file be checked without a
        // box blocking the test.
        user::setMessageBoxHook([this](const user::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return std::optional<int>(IDOK);
        });
    }
    void TearDown() override {
        user::setMessageBoxHook(nullptr);
        for (HWND hwnd : windows_) {
            if (user::isWindow(hwnd)) user::destroyWindow(hwnd);
        }
        user::deactivateApplication();
        // Running until idle lets the destroy and deactivate messages be handled before the help
        // folder is removed.
        user::runUntilIdle();
        std::error_code error;
        if (!helpFolder_.empty()) fs::remove_all(helpFolder_, error);
    }

    HWND frame() {
        HWND hwnd = user::createWindow(0, kFrameClass, "frame", WS_POPUP | WS_VISIBLE, 10, 10, 200,
                                       100, nullptr, nullptr);
        windows_.push_back(hwnd);
        return hwnd;
    }
    // A help folder beside the executable, with a contents page and one topic; its help name.
    std::string makeHelp() {
        // The process id keeps concurrent runs from sharing one folder; the help file is a folder
        // with the .chm suffix.
        const std::string name = "HelpFileTest" + std::to_string(getpid());
        helpFolder_ = fs::path(hostFolder()) / (name + ".chm");
        fs::create_directory(helpFolder_);
        std::ofstream(helpFolder_ / "index.htm") << "<title>Contents</title><p>Start.</p>";
        std::ofstream(helpFolder_ / "intro.htm") << "<title>Introduction</title><p>Hello.</p>";
        return name;
    }
    // The viewer, which the tests close as any other window they opened.
    HWND viewer() {
        HWND active = user::getActiveWindow();
        // Only an active window of the viewer class counts, so a frame left active means no viewer
        // was opened.
        if (active != nullptr && user::className(active) == user::kHelpViewerClassName) {
            windows_.push_back(active);
            return active;
        }
        return nullptr;
    }

    std::vector<user::MessageBoxRequest> boxes_;
    std::vector<HWND> windows_;
    fs::path helpFolder_;
};

TEST_F(HelpFileTest, ThePathIsTheHostFolderWithTheHelpNameAndChm) {
    HelpFile help("Dashport");
    EXPECT_EQ(help.Path(), hostFolder() + "/Dashport.chm");
    EXPECT_EQ(help.Owner(), nullptr);
}

TEST_F(HelpFileTest, TheNewestObjectIsCurrentUntilItIsDestroyed) {
    EXPECT_EQ(HelpFile::Current(), nullptr);
    auto first = std::make_unique<HelpFile>("First");
    EXPECT_EQ(HelpFile::Current(), first.get());
    auto second = std::make_unique<HelpFile>("Second");
    EXPECT_EQ(HelpFile::Current(), second.get());
    first.reset();  // not the current one: nothing changes
    EXPECT_EQ(HelpFile::Current(), second.get());
    second.reset();
    EXPECT_EQ(HelpFile::Current(), nullptr);
}

TEST_F(HelpFileTest, AMissingHelpFileShowsTheErrorBoxWithThePathAlone) {
    HWND owner = frame();
    ASSERT_EQ(user::getActiveWindow(), owner);
    HelpFile help("NoSuchHelp");
    help.ShowContents();
    help.ShowTopic("intro");
    // One box per call, each naming only the path and not the topic asked for.
    ASSERT_EQ(boxes_.size(), 2u);
    for (const auto& box : boxes_) {
        EXPECT_EQ(box.text, "Help file missing: " + hostFolder() + "/NoSuchHelp.chm");
        EXPECT_EQ(box.caption, "Tamsuite");
        EXPECT_EQ(box.type, 16u);
        EXPECT_EQ(box.owner, owner);
    }
    EXPECT_EQ(help.Owner(), owner);
}

TEST_F(HelpFileTest, TheOwnerStaysUntilItIsNoWindowThenTheActiveWindowTakesOver) {
    HWND first = frame();
    HelpFile help("NoSuchHelp");
    help.ShowContents();
    HWND second = frame();
    ASSERT_EQ(user::getActiveWindow(), second);
    help.ShowContents();
    // The owner is kept from the first call, though a newer frame is now the active window.
    EXPECT_EQ(help.Owner(), first);
    user::destroyWindow(first);
    help.ShowContents();
    // Once the first owner is no window, the window active at the next call replaces it.
    EXPECT_EQ(help.Owner(), second);
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[0].owner, first);
    EXPECT_EQ(boxes_[1].owner, first);
    EXPECT_EQ(boxes_[2].owner, second);
}

TEST_F(HelpFileTest, WithNoActiveWindowTheOwnerIsNull) {
    user::deactivateApplication();
    ASSERT_EQ(user::getActiveWindow(), nullptr);
    HelpFile help("NoSuchHelp");
    help.ShowTopic("intro");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].owner, nullptr);
    EXPECT_EQ(help.Owner(), nullptr);
}

TEST_F(HelpFileTest, AnExistingHelpFileOpensContentsAndTopicsWithoutABox) {
    HWND owner = frame();
    HelpFile help(makeHelp());
    help.ShowTopic("intro");
    HWND shown = viewer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(user::windowText(shown), "Introduction");
    // The viewer is owned by the frame that was active when help was first shown.
    EXPECT_EQ(user::getWindow(shown, GW_OWNER), owner);

    help.ShowContents();
    // Showing the contents reuses the same viewer window; its text follows the title of the page
    // shown.
    EXPECT_EQ(viewer(), shown);
    EXPECT_EQ(user::windowText(shown), "Contents");

    // A topic the help file lacks is the viewer's to tell about.
    help.ShowTopic("missing");
    EXPECT_EQ(viewer(), shown);
    EXPECT_EQ(user::windowText(shown), "missing.htm");
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
