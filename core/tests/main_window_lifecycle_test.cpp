// Creation, the splash on its own thread, the show steps and the shutdown order.

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/tests/main_window_fixture.h"
#include "core/window_classes.h"
#include "platform/display/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/desktop.h"
#include "platform/user/focus.h"
#include "platform/user/metrics.h"
#include "platform/user/timers.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"
#include "support/texts.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;

// Waits, in real time, for the splash thread to get somewhere.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(MainWindowTest, CreationBuildsTheWindowOffScreen) {
    Create();
    EXPECT_EQ(user::className(hwnd()), MainWindowClass());
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(hwnd(), GWL_STYLE)) & ~WS_VISIBLE,
              0x00CA0000u);
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(hwnd(), GWL_EXSTYLE)), 0x00040100u);
    RECT rect{};
    user::getWindowRect(hwnd(), &rect);
    EXPECT_EQ(rect, (RECT{-1000, -1000, -500, -500}));
    EXPECT_TRUE(user::isWindowVisible(hwnd()));
    std::string title;
    LoadText(title, IDS_APP_TITLE);
    EXPECT_EQ(user::windowText(hwnd()), title);
    EXPECT_NE(user::getMenu(hwnd()), nullptr);
    // The window's own lock, the layout page's callback object and the key visual's.
    EXPECT_EQ(module_.count(), 3);
    auto mainClass = user::classInfo(MainWindowClass());
    ASSERT_TRUE(mainClass);
    EXPECT_EQ(mainClass->style, 0u);
    EXPECT_EQ(platform::gdi::iconSize(mainClass->icon), (SIZE{32, 32}));
    EXPECT_EQ(platform::gdi::iconSize(mainClass->smallIcon), (SIZE{16, 16}));
    for (const char* name : {ClientWindowClass(), SplashWindowClass()})
        EXPECT_EQ(user::classInfo(name)->style, 0x000Bu) << name;  // the component stays loaded while the window lives

    // The status bar and, above it, the client window with the layout page's address.
    HWND status = user::getDlgItem(hwnd(), StatusBar::kControlId);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(status, GWL_STYLE)), 0x50000803u);
    HWND client = user::getWindow(hwnd(), GW_CHILD);
    if (client == status) client = user::getWindow(status, GW_HWNDNEXT);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(user::className(client), ClientWindowClass());
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(client, GWL_STYLE)), 0x56000000u);
    EXPECT_EQ(user::windowText(client).rfind("file://", 0), 0u);
    EXPECT_EQ(EventsStartingWith("notifications init").size(), 1u);
    EXPECT_EQ(EventsStartingWith("teaser init").size(), 1u);
}

TEST_F(MainWindowTest, TheSplashShowsOnItsOwnThreadUntilTheLayoutIsReady) {
    Create();
    ASSERT_TRUE(Eventually([&] {
        HWND splash = window_->SplashWindow();
        return splash && user::isWindowVisible(splash);
    }));
    HWND splash = window_->SplashWindow();
    EXPECT_NE(user::windowThreadId(splash), user::windowThreadId(hwnd()));
    // It does not take the activation from the main window.
    EXPECT_EQ(user::getForegroundWindow(), hwnd());
    EXPECT_EQ(user::className(splash), SplashWindowClass());
    std::string title;
    LoadText(title, IDS_APP_TITLE);
    EXPECT_EQ(user::windowText(splash), title);
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(splash, GWL_STYLE)) & ~WS_VISIBLE,
              0x80400000u);

    // The client area is the picture's size, the window centred on the desktop.
    platform::gdi::UniqueBitmap picture(platform::gdi::loadBitmap(ResourceModule(), IDB_SPLASH));
    ASSERT_TRUE(picture);
    const SIZE size = platform::gdi::bitmapSize(picture.get());
    RECT client{};
    user::getClientRect(splash, &client);
    EXPECT_EQ(client, (RECT{0, 0, size.cx, size.cy}));
    RECT outer{};
    user::getWindowRect(splash, &outer);
    const RECT desktop = user::desktopRect();
    EXPECT_EQ(outer.left, (desktop.right - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (desktop.bottom - (outer.bottom - outer.top)) / 2);

    // It shows the picture from its top-left corner.
    platform::gdi::UniqueDC memory(platform::gdi::createCompatibleDC(nullptr));
    platform::gdi::ScopedSelection selected(memory.get(), picture.get());
    for (POINT at :
         {POINT{0, 0}, POINT{size.cx / 2, size.cy / 3}, POINT{size.cx - 1, size.cy - 1}}) {
        const COLORREF expected = platform::gdi::getPixel(memory.get(), at.x, at.y);
        EXPECT_TRUE(Eventually([&] {
            return platform::display::headless::pixel(splash, at.x, at.y) == expected;
        })) << at.x
            << "," << at.y;
    }

    user::sendMessage(hwnd(), kMainViewLoadedMessage, 0, 0);
    EXPECT_EQ(window_->SplashWindow(), nullptr);
    EXPECT_FALSE(user::isWindow(splash));
}

TEST_F(MainWindowTest, TheLayoutShowsTheWindowAndTellsTheKernel) {
    Create();
    fake::events().clear();
    user::sendMessage(hwnd(), kMainViewLoadedMessage, 0, 0);
    user::runUntilIdle();
    EXPECT_TRUE(window_->LayoutReady());
    EXPECT_TRUE(window_->Foreground());
    EXPECT_EQ(EventsStartingWith("notify "), std::vector<std::string>{"notify 9 VT_I4 0"});
    EXPECT_EQ(user::getActiveWindow(), hwnd());
    EXPECT_EQ(user::getWindow(hwnd(), GW_HWNDPREV), nullptr);  // on top
    EXPECT_EQ(static_cast<DWORD>(user::getWindowLong(hwnd(), GWL_EXSTYLE)) & WS_EX_TOPMOST, 0u);

    // The view frame takes its band, the status bar the bottom, the window fits around both.
    HWND status = user::getDlgItem(hwnd(), StatusBar::kControlId);
    HWND frame = user::getWindow(hwnd(), GW_CHILD);
    if (frame == status) frame = user::getWindow(status, GW_HWNDNEXT);
    RECT frameRect{}, statusRect{}, client{};
    user::getClientRect(frame, &frameRect);
    user::getWindowRect(status, &statusRect);
    user::getClientRect(hwnd(), &client);
    EXPECT_EQ(frameRect, ViewFrame::kDefaultBand);
    EXPECT_EQ(client.bottom, 294 + statusRect.bottom - statusRect.top);
    // The bar's minimum height 20 between its 2-pixel borders; its seven parts end at
    // W - 400, W - 320, W - 180, W - 120, W - 77, W - 20 and W.
    EXPECT_EQ(statusRect.bottom - statusRect.top, 20 + 4);
    const int w = client.right;
    int edges[8] = {};
    ASSERT_EQ(user::sendMessage(status, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 7);
    EXPECT_EQ(std::vector<int>(edges, edges + 7),
              (std::vector<int>{w - 400, w - 320, w - 180, w - 120, w - 77, w - 20, w}));
}

TEST_F(MainWindowTest, StatusBarPartsTakeTheKernelsTexts) {
    EXPECT_EQ(window_->Status().PartText(5), "");  // no bar yet: nothing is kept
    window_->Status().SetPartText(5, "lost");
    CreateReady();
    window_->Status().SetPartText(5, "00:01:02");
    EXPECT_EQ(window_->Status().PartText(5), "00:01:02" + std::string(100, ' '));
    EXPECT_EQ(window_->Status().PartText(7), "");
    EXPECT_EQ(window_->Status().PartText(-1), "");
}

TEST_F(MainWindowTest, ShutdownStopsThePartsTracesAndReleasesInOrder) {
    CreateReady();
    HMENU menu = user::getMenu(hwnd());
    fake::events().clear();
    window_->Destroy();
    EXPECT_FALSE(window_->Exists());
    EXPECT_FALSE(user::isMenu(menu));

    // The status bar, the menus and the info page hold copies of the host objects as the
    // component hands them out; each object's last release is what gives it back, so the order
    // is read from those.
    std::vector<std::string> order;
    const std::vector<std::string> all = fake::events().all();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& event = all[i];
        if (event.rfind("trace ", 0) == 0) {
            EXPECT_NE(event.find("GUIDP_MAIN"), std::string::npos) << event;
            EXPECT_NE(event.find("Dashport module shutdown starts"), std::string::npos) << event;
            order.push_back("trace");
        } else if (event.rfind("release ", 0) == 0) {
            if (std::find(all.begin() + i + 1, all.end(), event) == all.end())
                order.push_back(event);
        } else if (event.rfind("notifications active", 0) != 0) {
            order.push_back(event);  // losing the activation on the way is no part of it
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"notifications shutdown", "teaser shutdown", "trace",
                                        "release profile", "release dialer", "release autodialer",
                                        "release settings", "release kernel"}));
    // Given back for good: the test's own reference is all that is left, but the profile's,
    // which the window object keeps.
    for (ULONG refs : {kernel_.refs.load(), kernel_.settings.refs.load(), dialer_.refs.load(),
                       autoDialer_.refs.load()})
        EXPECT_EQ(refs, 1u);
    EXPECT_EQ(profile_.refs, 2u);
    EXPECT_EQ(module_.count(), 0);
    EXPECT_FALSE(user::killTimer(hwnd(), kClockTimer));

    // The access-mode profile goes with the window object.
    fake::events().clear();
    window_.reset();
    EXPECT_EQ(fake::events().all(), std::vector<std::string>{"release profile"});
    for (ULONG refs : {kernel_.refs.load(), kernel_.settings.refs.load(), profile_.refs.load(),
                       dialer_.refs.load(), autoDialer_.refs.load()})
        EXPECT_EQ(refs, 1u);
}

TEST_F(MainWindowTest, AWindowThatGoesEarlyTakesItsSplashAlong) {
    Create();
    ASSERT_TRUE(Eventually([&] { return window_->SplashWindow() != nullptr; }));
    HWND splash = window_->SplashWindow();
    window_->Destroy();
    EXPECT_EQ(window_->SplashWindow(), nullptr);
    EXPECT_FALSE(user::isWindow(splash));
}

}  // namespace
}  // namespace testing_main_window
