// The GTK display on a real X server: Xvfb, started by the test. Windows show their rasters on
// the screen, screen input reaches them, and the GLib loop runs their messages and timers.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/gtk_display.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/system/tests/temp_folder.h"
#include "platform/user/event_loop.h"
#include "platform/user/keyboard.h"
#include "platform/user/messaging.h"
#include "platform/user/paint.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"
#include "tests/onscreen/xvfb_server.h"

namespace {

using namespace platform::user;
namespace gtk = platform::display::gtk;

// The window is filled with kBlue and its square starts as kGreen; a test sets kRed to see a
// repaint arrive on the screen.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// SetUp creates the window at kPlace, and nativeWindowAt finds GTK's native window by this same
// origin, so the two must agree.
constexpr POINT kPlace{100, 80};
constexpr int kWidth = 60, kHeight = 40;
constexpr uint32_t kPatience = 5000;  // milliseconds: every wait below ends by then

// One message squareProc saw; ctrlHeld is whether keyState reported Ctrl down (a negative value)
// while the message was handled, so tests can check modifier order.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool ctrlHeld;
};

// Shared by squareProc and the tests; SetUp resets it to these defaults before each test creates
// its window.
struct WindowState {
    COLORREF square = kGreen;
    int paints = 0;
    std::vector<Received> received;
};

// A function-local static, so squareProc, a free function, can reach it.
WindowState& state() {
    static WindowState instance;
    return instance;
}

// Blue, with a square of state().square at (10, 10)-(20, 20); records what it receives.
LRESULT squareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_PAINT returns before the record below, so received never holds paint messages; paints
    // counts them instead, and SetUp and ARepaintReachesTheScreen wait on that count.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = beginPaint(hwnd, &paint);
        platform::gdi::UniqueBrush blue(platform::gdi::createSolidBrush(kBlue));
        // Read on every paint, so a new state().square reaches the screen only after the window is
        // invalidated and painted again.
        platform::gdi::UniqueBrush square(platform::gdi::createSolidBrush(state().square));
        platform::gdi::fillRect(dc, {0, 0, kWidth, kHeight}, blue.get());
        // As a RECT this spans pixels 10 to 19, so (15, 15) lies inside the square and (5, 5) and
        // (59, 39) lie outside it, on blue.
        platform::gdi::fillRect(dc, {10, 10, 20, 20}, square.get());
        endPaint(hwnd, &paint);
        ++state().paints;
        return 0;
    }
    // Every message other than WM_PAINT is recorded before the default handling.
    state().received.push_back({message, wParam, lParam, keyState(VK_CONTROL) < 0});
    return defWindowProc(hwnd, message, wParam, lParam);
}

bool receivedMessage(UINT message) {
    for (const Received& r : state().received)
        if (r.message == message) return true;
    return false;
}

// The first match in arrival order; the pointer is valid only until received grows again, since
// push_back may reallocate.
const Received* find(UINT message) {
    for (const Received& r : state().received)
        if (r.message == message) return &r;
    return nullptr;
}

// Kept in arrival order, so index 0 is the earliest key down.
std::vector<Received> keyDowns() {
    std::vector<Received> keys;
    for (const Received& r : state().received)
        if (r.message == WM_KEYDOWN) keys.push_back(r);
    return keys;
}

// The colour of a pixel of a PNG file; CLR_INVALID when it cannot be read there.
COLORREF pngPixel(const std::string& path, int x, int y) {
    // Cairo gives an error surface rather than null when the file cannot be read, so the status
    // check covers that case and the destroy below is still correct.
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    COLORREF colour = CLR_INVALID;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
        x < cairo_image_surface_get_width(image) && y < cairo_image_surface_get_height(image)) {
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        // Cairo stores each pixel as a native-endian 32-bit word with red in bits 16 to 23; for
        // example 0x0000FF00 becomes RGB(0, 255, 0), which is kGreen.
        const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
        colour = RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value));
    }
    cairo_surface_destroy(image);
    return colour;
}

// The native window that GTK shows for a top-level window at `place`.
GdkWindow* nativeWindowAt(POINT place) {
    // The caller frees this list but does not own the widgets in it, so only the list is freed
    // below.
    GList* toplevels = gtk_window_list_toplevels();
    GdkWindow* found = nullptr;
    for (GList* item = toplevels; item != nullptr && found == nullptr; item = item->next) {
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data));
        if (window == nullptr || !gdk_window_is_visible(window)) continue;
        int x = 0, y = 0;
        gdk_window_get_origin(window, &x, &y);
        // The match is by exact screen origin, so a window moved away from its requested place
        // would not be found.
        if (x == place.x && y == place.y) found = window;
    }
    g_list_free(toplevels);
    return found;
}

class OnScreen : public ::testing::Test {
protected:
    // Runs once for the whole suite; a start failure is stored in startError_ rather than
    // asserted, so SetUp can report it for each test.
    static void SetUpTestSuite() {
        if (XvfbServer::findProgram().empty()) return;  // each test skips
        server_ = std::make_unique<XvfbServer>();
        std::string error;
        if (!server_->start(640, 480, 10000, error)) {
            startError_ = error;
            return;
        }
        // Set before gtk::open, so that GDK connects to this Xvfb display through its X11 backend.
        setenv("DISPLAY", server_->display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        // Synthetic X events (gdk_test_simulate_*) come as core events, not XInput 2 ones.
        setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
        if (!gtk::open()) startError_ = "GTK cannot open " + server_->display();
    }
    static void TearDownTestSuite() {
        // Nothing may reach the X server after it has gone.
        if (gtk::isOpen()) gdk_display_sync(gdk_display_get_default());
        server_.reset();
    }

    void SetUp() override {
        if (XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(startError_.empty()) << startError_;
        // The initialiser runs only on the first SetUp, so the class is registered once per
        // process.
        static const bool registered = [] {
            WindowClass square;
            square.className = "OnScreenSquare";
            square.windowProc = squareProc;
            return registerClass(square) != 0;
        }();
        ASSERT_TRUE(registered);
        // Drops the records and the paint count left by the previous test and turns the square
        // green again.
        state() = WindowState{};
        window_ = createWindow(0, "OnScreenSquare", "", WS_POPUP | WS_VISIBLE, kPlace.x, kPlace.y,
                               kWidth, kHeight, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Waits for a paint and for the window to be on the screen, so that every test begins with
        // the painted raster visible.
        ASSERT_TRUE(gtk::runUntil(
            [this] { return state().paints > 0 && gtk::isShownOnScreen(window_); }, kPatience));
    }
    void TearDown() override {
        if (window_ != nullptr) destroyWindow(window_);
        // Lets the messages from the destroy run before the next test creates its own window.
        runUntilIdle();
    }

    HWND window_ = nullptr;
    static inline std::unique_ptr<XvfbServer> server_;
    static inline std::string startError_;
};

TEST_F(OnScreen, ThePaintedRasterIsOnTheScreen) {
    platform::testing::TempFolder folder;
    const std::string shot = folder / "screen.png";
    std::string error;
    ASSERT_TRUE(gtk::writeScreenPng(window_, shot, &error)) << error;
    EXPECT_EQ(pngPixel(shot, 15, 15), kGreen);
    EXPECT_EQ(pngPixel(shot, 5, 5), kBlue);
    EXPECT_EQ(pngPixel(shot, kWidth - 1, kHeight - 1), kBlue);
    EXPECT_EQ(pngPixel(shot, kWidth, 0), CLR_INVALID);  // the shot is the window's size
}

TEST_F(OnScreen, ARepaintReachesTheScreen) {
    state().square = kRed;
    // The count before the invalidation, so that the wait below needs a new paint and not the one
    // from SetUp.
    const int paints = state().paints;
    invalidateRect(window_, nullptr, false);
    ASSERT_TRUE(gtk::runUntil(
        [&] { return state().paints > paints && gtk::isShownOnScreen(window_); }, kPatience));
    platform::testing::TempFolder folder;
    const std::string shot = folder / "screen.png";
    ASSERT_TRUE(gtk::writeScreenPng(window_, shot));
    EXPECT_EQ(pngPixel(shot, 15, 15), kRed);
}

TEST_F(OnScreen, ScreenClicksAndKeysReachTheWindow) {
    GdkWindow* native = nativeWindowAt(kPlace);
    ASSERT_NE(native, nullptr);
    // Button 1 at (15, 12) in window coordinates; the lParam check below expects the same point,
    // so the coordinates reach the message unchanged.
    ASSERT_TRUE(gdk_test_simulate_button(native, 15, 12, 1, GdkModifierType(0), GDK_BUTTON_PRESS));
    ASSERT_TRUE(
        gdk_test_simulate_button(native, 15, 12, 1, GdkModifierType(0), GDK_BUTTON_RELEASE));
    ASSERT_TRUE(gtk::runUntil([] { return receivedMessage(WM_LBUTTONUP); }, kPatience));
    ASSERT_NE(find(WM_LBUTTONDOWN), nullptr);
    EXPECT_EQ(find(WM_LBUTTONDOWN)->lParam, pointToLParam(15, 12));

    // The event says Ctrl is held: the window gets Ctrl down first, then V with Ctrl held.
    ASSERT_TRUE(gdk_test_simulate_key(native, -1, -1, GDK_KEY_v, GDK_CONTROL_MASK, GDK_KEY_PRESS));
    ASSERT_TRUE(gtk::runUntil([] { return keyDowns().size() >= 2; }, kPatience));
    EXPECT_EQ(keyDowns()[0].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(keyDowns()[1].wParam, static_cast<WPARAM>('V'));
    EXPECT_TRUE(keyDowns()[1].ctrlHeld);
}

TEST_F(OnScreen, TheGLibLoopRunsTimersAndMessagesFromOtherThreads) {
    // Timer 7 fires every 30 milliseconds; a zero return means it was not set.
    ASSERT_NE(setTimer(window_, 7, 30), 0u);
    EXPECT_TRUE(gtk::runUntil([] { return receivedMessage(WM_TIMER); }, kPatience));
    killTimer(window_, 7);

    // The thread is joined before the wait, so the message is already queued from another thread
    // when runUntil starts.
    std::thread poster([hwnd = window_] { postMessage(hwnd, WM_USER + 5, 1, 2); });
    poster.join();
    EXPECT_TRUE(gtk::runUntil([] { return receivedMessage(WM_USER + 5); }, kPatience));
}

TEST_F(OnScreen, AModalWaitTurnsTheScreenUntilATimerIsDue) {
    ASSERT_NE(setTimer(window_, 9, 40), 0u);
    // Should the wait not see the timer, a message ends it, so that the test cannot hang.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&, hwnd = window_] {
        std::unique_lock lock(mutex);
        // The wait returns false only when kPatience passes with done still false; the posted
        // message then wakes the modal wait, so the loop below ends instead of hanging.
        if (!finished.wait_for(lock, std::chrono::milliseconds(kPatience), [&] { return done; })) {
            postMessage(hwnd, WM_USER + 9, 0, 0);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    bool timerSeen = false, waitsEnded = true;
    MSG msg;
    // Each turn first takes a due WM_TIMER for this window and otherwise blocks in
    // waitInModalLoop; a false return stops the loop, and 1000 turns bound it.
    for (int turn = 0; turn < 1000 && !timerSeen && waitsEnded; ++turn) {
        timerSeen = peekMessage(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE);
        if (!timerSeen) waitsEnded = platform::display::current()->waitInModalLoop();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    killTimer(window_, 9);
    {
        std::lock_guard lock(mutex);
        // done is set under the mutex before the notify, so the watchdog cannot miss it and sleep
        // out the full kPatience.
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    EXPECT_TRUE(waitsEnded);
    EXPECT_TRUE(timerSeen);
    // Had the watchdog fired, the wait would have lasted at least kPatience, so this passes only
    // when the timer ended the wait.
    EXPECT_LT(waited, std::chrono::milliseconds(kPatience));
}

}  // namespace
