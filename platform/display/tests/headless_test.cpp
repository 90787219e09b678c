/*
 * Tests the headless display with one bordered pop-up per test whose class paints a blue square:
 * the written PNG and pixel() must show it in place, synthetic clicks must reach the window under
 * the point, and an installed Display must hear a top-level window's life in order. The clock is
 * virtual during each test, and runUntilIdle lets queued painting and input run before the checks.
 */
#include "platform/display/headless.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/system/clock.h"
#include "platform/system/tests/temp_folder.h"
#include "platform/user/event_loop.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"

namespace platform::display {
namespace {

using namespace platform::user;

constexpr COLORREF kBlue = RGB(0, 0, 255);

// One list shared by every HeadlessSquare window and cleared in SetUp, so each test sees only its
// own mouse messages.
std::vector<std::pair<HWND, UINT>>& received() {
    static std::vector<std::pair<HWND, UINT>> list;
    return list;
}

// Paints a blue square at (4, 4)-(8, 8) of its client area; records mouse messages.
LRESULT squareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        received().emplace_back(hwnd, message);
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = beginPaint(hwnd, &paint);
        gdi::UniqueBrush brush(gdi::createSolidBrush(kBlue));
        // The rectangle excludes its right and bottom edges: pixels 4 to 7 turn blue, and 8 keeps
        // the background.
        gdi::fillRect(dc, {4, 4, 8, 8}, brush.get());
        endPaint(hwnd, &paint);
        return 0;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::useVirtual();
        // The static initializer registers the class once per process, however many tests run.
        static const bool registered = [] {
            WindowClass square;
            square.className = "HeadlessSquare";
            square.windowProc = squareProc;
            square.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1));
            return registerClass(square) != 0;
        }();
        ASSERT_TRUE(registered);
        received().clear();
        // 40 by 30 is the whole window, border included, which is the size the PNG must have.
        window_ = createWindow(0, "HeadlessSquare", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 50, 60,
                               40, 30, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Draining the queue here delivers the first WM_PAINT, so the raster holds the square
        // before any test reads it.
        runUntilIdle();
    }
    void TearDown() override {
        destroyWindow(window_);
        deactivateApplication();
        runUntilIdle();
        // The clock goes back to real only after the messages from destroying the window have run.
        clock::useReal();
    }

    HWND window_ = nullptr;
};

TEST_F(HeadlessTest, WritesAPngOfTheWholeWindow) {
    testing::TempFolder folder;
    const std::string path = folder / "window.png";
    std::string error;
    ASSERT_TRUE(headless::writePng(window_, path, &error)) << error;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 40);
    EXPECT_EQ(cairo_image_surface_get_height(image), 30);
    auto at = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        // The mask drops the top byte and leaves the colour, where blue is the low byte; hence the
        // checks use 0x0000FF rather than kBlue.
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    };
    // The client starts inside the 1-pixel border.
    EXPECT_EQ(at(1 + 4, 1 + 4), 0x0000FFu);
    EXPECT_EQ(at(1 + 7, 1 + 7), 0x0000FFu);
    EXPECT_EQ(at(1 + 8, 1 + 8), 0xFFFFFFu);
    cairo_surface_destroy(image);
    // pixel() takes client coordinates, so (4, 4) here is raster (5, 5), checked above.
    EXPECT_EQ(headless::pixel(window_, 4, 4), kBlue);
}

TEST_F(HeadlessTest, PngFailuresSayWhy) {
    HWND inner = createWindow(0, "HeadlessSquare", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window_,
                              childId(1));
    std::string error;
    // The child is rejected first, so this path is never written.
    EXPECT_FALSE(headless::writePng(inner, "/tmp/never.png", &error));
    EXPECT_EQ(error, "not a top-level window");
    EXPECT_FALSE(headless::writePng(window_, "/no/such/folder/window.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HeadlessTest, SyntheticClicksReachTheWindowUnderThePoint) {
    HWND inner = createWindow(0, "HeadlessSquare", "", WS_CHILD | WS_VISIBLE, 10, 10, 10, 10,
                              window_, childId(1));
    // (15, 15) falls inside the child at (10, 10)-(20, 20); (2, 2) lies outside it, in window_'s
    // own client area. The expectation has a WM_MOUSEMOVE to the point ahead of each press.
    headless::click(window_, {15, 15});
    headless::click(window_, {2, 2});
    runUntilIdle();
    using Seen = std::vector<std::pair<HWND, UINT>>;
    EXPECT_EQ(received(), (Seen{{inner, WM_MOUSEMOVE},
                                {inner, WM_LBUTTONDOWN},
                                {inner, WM_LBUTTONUP},
                                {window_, WM_MOUSEMOVE},
                                {window_, WM_LBUTTONDOWN},
                                {window_, WM_LBUTTONUP}}));
}

// A display that notes what it is told.
class RecordingDisplay : public Display {
public:
    void windowCreated(HWND) override { note("created"); }
    void windowDestroyed(HWND) override { note("destroyed"); }
    void windowPlaced(HWND, const RECT& rect) override {
        note("placed " + std::to_string(rect.left) + "," + std::to_string(rect.top));
    }
    void windowShown(HWND, bool visible) override { note(visible ? "shown" : "hidden"); }
    void present(HWND, const RECT&) override { note("present"); }

    std::vector<std::string> events() {
        std::lock_guard guard(mutex_);
        return events_;
    }

private:
    void note(std::string event) {
        std::lock_guard guard(mutex_);
        // Repeats in a row collapse into one entry, so several presents or moves record once and
        // the expected sequence does not depend on how often the window system calls.
        if (events_.empty() || events_.back() != event) events_.push_back(std::move(event));
    }
    // Guards events_ between the calls that note events and events(), which returns a copy.
    std::mutex mutex_;
    std::vector<std::string> events_;
};

TEST_F(HeadlessTest, AnInstalledDisplayHearsAboutTopLevelWindows) {
    auto recording = std::make_shared<RecordingDisplay>();
    install(recording);
    HWND hwnd = createWindow(0, "HeadlessSquare", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr);
    // Created without WS_VISIBLE, the window is shown here; runUntilIdle then paints it, which
    // yields the present.
    showWindow(hwnd, SW_SHOWNA);
    runUntilIdle();
    moveWindow(hwnd, 5, 6, 20, 20);
    destroyWindow(hwnd);
    install(nullptr);
    EXPECT_EQ(recording->events(), (std::vector<std::string>{"created", "shown", "present",
                                                             "placed 5,6", "hidden", "destroyed"}));
}

}  // namespace
}  // namespace platform::display
