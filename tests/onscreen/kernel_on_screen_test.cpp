// dashport-kernel without a script, on a virtual X server: the start window shows on the
// screen, so the kernel hears that it is shown; its pop-up menus and message boxes show their
// painted pictures there and answer the input that the X server routes to them.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/system_colors.h"
#include "skin/palette.h"
#include "tests/onscreen/x_screen.h"
#include "tests/onscreen/xvfb_server.h"

extern char** environ;

namespace {

std::string kernelProgram() {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/bin/dashport-kernel";
}

// The kernel's output until `wanted` appears in it, it ends, or `seconds` pass.
std::string ReadUntil(int fd, const std::string& wanted, int seconds) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (out.find(wanted) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

// The kernel on the server's display, with a fresh root; ended and cleaned up when it goes.
class KernelRun {
public:
    explicit KernelRun(const std::string& display)
        : root_(std::filesystem::temp_directory_path() /
                ("dashport-onscreen-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(root_);
        int output[2];
        if (pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string program = kernelProgram();
        const std::string rootText = root_.string();
        std::vector<std::string> environment = {"DISPLAY=" + display, "GDK_BACKEND=x11"};
        for (char** variable = environ; *variable; ++variable) {
            if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
                environment.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--root"),
                        const_cast<char*>(rootText.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = output[0];
    }
    ~KernelRun() {
        if (pid_ > 0) {
            // A kernel held in a modal loop may not get to end on SIGTERM.
            kill(pid_, SIGTERM);
            if (!ended(5000)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (output_ >= 0) close(output_);
        std::filesystem::remove_all(root_);
    }

    bool started() const { return pid_ > 0; }
    // Everything the kernel printed so far, once `wanted` is in it or `seconds` have passed.
    const std::string& readUntil(const std::string& wanted, int seconds) {
        out_ += ReadUntil(output_, out_.find(wanted) == std::string::npos ? wanted : "", seconds);
        return out_;
    }

private:
    bool ended(int milliseconds) {
        for (int waited = 0; waited <= milliseconds; waited += 10) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::filesystem::path root_;
    pid_t pid_ = -1;
    int output_ = -1;
    std::string out_;
};

// 0xRRGGBB of a colour, as the screen shows it.
uint32_t screenRgb(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

uint32_t screenColour(int index) { return screenRgb(platform::user::sysColor(index)); }

bool within(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

ScreenRect inset(const ScreenRect& area, int by) {
    return {area.x + by, area.y + by, area.width - 2 * by, area.height - 2 * by};
}

// Polls `done` until it holds or five seconds pass.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(KernelOnScreen, TheStartWindowShowsWithoutAScript) {
    if (XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.start(1024, 768, 10000, error)) << error;
    KernelRun kernel(server.display());
    ASSERT_TRUE(kernel.started()) << kernelProgram();

    // The layout page loads, the window takes its place and the kernel is told it shows.
    const std::string out = kernel.readUntil("kernel.Notify(9, VT_I4 0)", 60);
    EXPECT_NE(out.find("user.Write(1, \"WinPosDashport\""), std::string::npos) << out;
    EXPECT_NE(out.find("kernel.Notify(9, VT_I4 0)"), std::string::npos) << out;
}

// The start window on the screen, used as a user uses it: through the X server's input, with
// every check made on what the root window shows.
class KernelWindowsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(server_.start(1024, 768, 10000, error)) << error;
        ASSERT_TRUE(screen_.open(server_.display())) << "no XTest on " << server_.display();
        kernel_ = std::make_unique<KernelRun>(server_.display());
        ASSERT_TRUE(kernel_->started()) << kernelProgram();
        const std::string out = kernel_->readUntil("kernel.Notify(9, VT_I4 0)", 60);
        ASSERT_NE(out.find("kernel.Notify(9, VT_I4 0)"), std::string::npos) << out;
        ASSERT_TRUE(eventually([this] { return screen_.shownWindows().size() == 1; }));
        main_ = screen_.shownWindows().front();
        // Keys go where the pointer is while no window manager gives the focus.
        screen_.moveTo(main_.x + main_.width / 2, main_.y + main_.height / 2);
    }

    // The one window shown above the start window, once there is one (else empty).
    ScreenRect secondWindow() {
        ScreenRect found;
        eventually([&] {
            const std::vector<ScreenRect> shown = screen_.shownWindows();
            if (shown.size() != 2) return false;
            found = shown.back();
            return true;
        });
        return found;
    }

    // A screenshot once `ready` holds for it (or the last one taken); kept where
    // DASHPORT_ONSCREEN_SHOTS names a folder, for a person to look at.
    ScreenShot shotWhen(const std::function<bool(const ScreenShot&)>& ready,
                        const std::string& name) {
        ScreenShot shot;
        eventually([&] {
            shot = screen_.shot();
            return ready(shot);
        });
        if (const char* folder = std::getenv("DASHPORT_ONSCREEN_SHOTS"))
            shot.writePng(std::string(folder) + "/" + name + ".png");
        return shot;
    }

    // Opens "Verbindung" with a click in the menu bar (its place in the start window is fixed
    // by the window's metrics and fonts) and returns the pop-up's place.
    ScreenRect openConnectionMenu() {
        screen_.click(main_.x + 160, main_.y + 30);
        return secondWindow();
    }

    // The skinned menu pop-up shows its picture: black text on white.
    static bool showsMenu(const ScreenShot& shot, const ScreenRect& popup) {
        const ScreenRect inside = inset(popup, 3);
        const int area = inside.width * inside.height;
        return shot.count(inside, screenRgb(skin::kWhite)) > area / 2 &&
               shot.count(inside, screenRgb(skin::kBlack)) > 100;
    }

    XvfbServer server_;
    XScreen screen_;
    std::unique_ptr<KernelRun> kernel_;
    ScreenRect main_;
};

TEST_F(KernelWindowsOnScreen, AMenuShowsItsItemsAndTheKeyboardPicksOne) {
    const ScreenRect popup = openConnectionMenu();
    ASSERT_GT(popup.width, 0) << "no pop-up opened";
    EXPECT_TRUE(within({0, 0, 1024, 768}, popup));
    ScreenShot shot = shotWhen([&](const ScreenShot& s) { return showsMenu(s, popup); }, "menu");
    EXPECT_TRUE(showsMenu(shot, popup))
        << "menu colour: " << shot.count(inset(popup, 3), screenRgb(skin::kWhite))
        << ", text: " << shot.count(inset(popup, 3), screenRgb(skin::kBlack));

    // Down selects "Verbinden": its bar in the skin's highlight colour appears on the screen.
    screen_.pressKey(XK_Down);
    const ScreenRect firstItem{popup.x + 3, popup.y + 3, popup.width - 6, 17};
    shot = shotWhen(
        [&](const ScreenShot& s) {
            return s.count(firstItem, screenRgb(skin::kHighlight)) > firstItem.width * 8;
        },
        "menu-selected");
    EXPECT_GT(shot.count(firstItem, screenRgb(skin::kHighlight)), firstItem.width * 8);
    EXPECT_TRUE(showsMenu(shot, {popup.x, popup.y + 20, popup.width, popup.height - 20}));

    // Enter picks it: the kernel is asked to connect and the pop-up goes.
    screen_.pressKey(XK_Return);
    const std::string out = kernel_->readUntil("kernel.Notify(2, VT_I4 0)", 10);
    EXPECT_NE(out.find("kernel.Notify(2, VT_I4 0)"), std::string::npos) << out;
    EXPECT_TRUE(eventually([this] { return screen_.shownWindows().size() == 1; }));
}

TEST_F(KernelWindowsOnScreen, AClickOnAMenuItemPicksIt) {
    const ScreenRect popup = openConnectionMenu();
    ASSERT_GT(popup.width, 0) << "no pop-up opened";
    const ScreenShot shot =
        shotWhen([&](const ScreenShot& s) { return showsMenu(s, popup); }, "menu-click");
    EXPECT_TRUE(showsMenu(shot, popup));
    screen_.click(popup.x + 30, popup.y + 11);  // "Verbinden", the first item
    const std::string out = kernel_->readUntil("kernel.Notify(2, VT_I4 0)", 10);
    EXPECT_NE(out.find("kernel.Notify(2, VT_I4 0)"), std::string::npos) << out;
}

// The pointer resting on the "Programme" button opens its drop-down list, a pop-up of its own
// over the page: white entries with black text. A click picks an entry, whose command the
// kernel is asked to start.
TEST_F(KernelWindowsOnScreen, HoverOpensADropDownAndAClickPicks) {
    screen_.moveTo(main_.x + 60, main_.y + 118);
    screen_.moveTo(main_.x + 82, main_.y + 123);
    const ScreenRect list = secondWindow();
    ASSERT_GT(list.width, 0) << "no drop-down opened";
    const ScreenRect inside = inset(list, 2);
    auto showsList = [&](const ScreenShot& s) {
        return s.count(inside, screenRgb(skin::kWhite)) > inside.width * inside.height / 2 &&
               s.count(inside, screenRgb(skin::kBlack)) > 50;
    };
    const ScreenShot shot = shotWhen(showsList, "drop-down");
    EXPECT_TRUE(showsList(shot)) << "white: " << shot.count(inside, screenRgb(skin::kWhite))
                                 << ", text: " << shot.count(inside, screenRgb(skin::kBlack));
    // Below the list's 12-pixel gap, in the middle of the first 15-pixel entry.
    const int firstEntryX = list.x + 20, firstEntryY = list.y + 12 + 7;
    screen_.moveTo(firstEntryX, firstEntryY);
    screen_.click(firstEntryX, firstEntryY);  // "Internet"
    const std::string out = kernel_->readUntil("kernel.StartApplication", 10);
    EXPECT_NE(out.find("kernel.StartApplication(\"Browser\""), std::string::npos) << out;
}

TEST_F(KernelWindowsOnScreen, TheHelpQuestionShowsAndEnterAnswersIt) {
    // Offline, with no help installed, F1 asks whether to connect for the help.
    screen_.pressKey(XK_F1);
    const ScreenRect box = secondWindow();
    ASSERT_GT(box.width, 0) << "no message dialog opened";
    // Its caption bar, then its dressed face: the white page with the question in black and the
    // button area below.
    const ScreenRect caption{box.x + 4, box.y + 4, box.width - 8, 16};
    const ScreenRect face{box.x + 4, box.y + 24, box.width - 8, box.height - 28};
    auto showsCaption = [&](const ScreenShot& s) {
        return s.count(caption, screenColour(COLOR_ACTIVECAPTION)) > caption.width * 8;
    };
    auto showsBox = [&](const ScreenShot& s) {
        return showsCaption(s) &&
               s.count(face, screenRgb(skin::kWhite)) > face.width * face.height / 5 &&
               s.count(face, screenRgb(skin::kButtonArea)) > face.width * face.height / 10 &&
               s.count(face, screenRgb(skin::kBlack)) > 200;
    };
    ScreenShot shot = shotWhen(showsBox, "message-box");
    EXPECT_TRUE(showsBox(shot)) << "page: " << shot.count(face, screenRgb(skin::kWhite))
                                << ", button area: "
                                << shot.count(face, screenRgb(skin::kButtonArea))
                                << ", text: " << shot.count(face, screenRgb(skin::kBlack));

    // Enter answers with the default button: the dialog goes from the screen; the start window
    // takes input again (its menu opens).
    screen_.pressKey(XK_Return);
    EXPECT_TRUE(eventually([this] { return screen_.shownWindows().size() == 1; }));
    shot = shotWhen([&](const ScreenShot& s) { return !showsCaption(s); }, "message-box-answered");
    EXPECT_FALSE(showsCaption(shot));
    const ScreenRect popup = openConnectionMenu();
    ASSERT_GT(popup.width, 0) << "no pop-up opened after the answer";
    EXPECT_TRUE(showsMenu(
        shotWhen([&](const ScreenShot& s) { return showsMenu(s, popup); }, "menu-after-answer"),
        popup));
}

}  // namespace
