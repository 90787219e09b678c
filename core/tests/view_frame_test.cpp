// The view frame in a live main window: its background, the layout with and without the key
// visual, the online state switching it, and input offered to the layout page.

#include "content/view_frame.h"

#include "core/tests/page_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/window_pos.h"

namespace testing_main_window {
namespace {

namespace browser = platform::browser;
namespace gdi = platform::gdi;
namespace user = platform::user;

// A backend that takes the key presses offered to the page.
class ForwardingBackend final : public browser::Backend {
public:
    // Records every message it is offered, in order, but takes only WM_KEYDOWN; its return value
    // is what PreTranslateMessage is expected to report.
    bool forward(HWND, const MSG& msg) override {
        offered.push_back(msg.message);
        return msg.message == WM_KEYDOWN;
    }
    std::vector<UINT> offered;
};

using ViewFrameTest = PageTest;

// Gives the window's outer rectangle in the parent's client coordinates and keeps its size. A 636
// × 273 window at screen (110, 220), under a client area that starts at screen (100, 200), yields
// {10, 20, 646, 293}.
RECT RectIn(HWND window, HWND parent) {
    RECT rect{};
    user::getWindowRect(window, &rect);
    POINT origin{rect.left, rect.top};
    user::screenToClient(parent, &origin);
    return {origin.x, origin.y, origin.x + rect.right - rect.left,
            origin.y + rect.bottom - rect.top};
}

TEST_F(ViewFrameTest, TheBackgroundIsTheBlankTileWithLinesAtTheSidesAndTheFoot) {
    Create();
    HWND frame = window_->Frame().Window();
    RECT client{};
    user::getClientRect(frame, &client);
    const int w = client.right, h = client.bottom;
    // The rows probed below, down to h - 53, need room well above the bottom edge.
    ASSERT_GT(h, 60);
    gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
    gdi::UniqueBitmap canvas(gdi::createCompatibleBitmap(nullptr, w, h));
    gdi::ScopedSelection selected(dc.get(), canvas.get());
    // The frame paints its background into the memory bitmap passed as wParam and must answer 1 to
    // report the erase as done.
    ASSERT_EQ(user::sendMessage(frame, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0), 1);

    platform::Library pictures = platform::Library::load("gui_res.so");
    gdi::UniqueBitmap tile(gdi::loadBitmap(pictures, "TILE_BLANK"));
    ASSERT_TRUE(tile);
    gdi::UniqueDC tileDc(gdi::createCompatibleDC(nullptr));
    gdi::ScopedSelection tileSelected(tileDc.get(), tile.get());
    const SIZE tileSize = gdi::bitmapSize(tile.get());
    // The tile repeats from the client origin, so each point maps to its coordinates modulo the
    // tile size.
    auto tileAt = [&](int x, int y) {
        return gdi::getPixel(tileDc.get(), x % tileSize.cx, y % tileSize.cy);
    };
    const COLORREF black = RGB(0, 0, 0);
    struct Case {
        int x, y;
        bool line;
    };
    // Lines run at x = 0, at x = w - 1 and along row h - 52. Below that row, and on the row just
    // above it, the tile shows.
    for (const Case& c :
         {Case{0, 0, true}, Case{0, h - 52, true}, Case{w - 1, 10, true}, Case{w / 2, h - 52, true},
          Case{w - 1, h - 52, true}, Case{5, 7, false}, Case{w / 2, h - 53, false},
          Case{0, h - 50, false}, Case{w - 1, h - 1, false}}) {
        EXPECT_EQ(gdi::getPixel(dc.get(), c.x, c.y), c.line ? black : tileAt(c.x, c.y))
            << c.x << "," << c.y;
    }
    // Without a non-black tile pixel here, the (5, 7) case could not tell the tile from a line.
    EXPECT_NE(tileAt(5, 7), black);
}

TEST_F(ViewFrameTest, TheKeyVisualOrTheMainBrowserFillsTheBand) {
    CreateReady();
    ViewFrame& frame = window_->Frame();
    // Right after CreateReady the key visual is shown and the browser is hidden.
    EXPECT_TRUE(frame.KeyVisualMode());
    EXPECT_TRUE(user::isWindowVisible(frame.KeyVisual()));
    EXPECT_FALSE(user::isWindowVisible(frame.MainBrowser()));
    EXPECT_EQ(RectIn(frame.KeyVisual(), frame.Window()),
              (RECT{0, 0, 636, KeyVisualView::kPictureHeight}));

    frame.Layout(false);
    EXPECT_FALSE(user::isWindowVisible(frame.KeyVisual()));
    EXPECT_TRUE(user::isWindowVisible(frame.MainBrowser()));
    // After Layout(false) the browser fills the band at the same width, and the client area is 21
    // rows taller than the browser.
    EXPECT_EQ(RectIn(frame.MainBrowser(), frame.Window()), (RECT{0, 0, 636, 273}));
    RECT client{};
    user::getClientRect(frame.Window(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 636, 294}));

    // Going offline brings the key visual back; online leaves the layout alone.
    frame.SetOnline(true);
    // The layout is already out of key visual mode, and going online keeps it so.
    EXPECT_FALSE(frame.KeyVisualMode());
    frame.SetOnline(false);
    EXPECT_TRUE(frame.KeyVisualMode());
    EXPECT_TRUE(user::isWindowVisible(frame.KeyVisual()));
}

TEST_F(ViewFrameTest, KeysAndMouseMessagesAreOfferedToThePage) {
    // The backend is installed only while Create runs, yet it is expected to receive messages
    // afterwards, so the page keeps the backend it was made with.
    auto backend = std::make_shared<ForwardingBackend>();
    browser::useBackend(backend);
    Create();
    browser::useBackend(nullptr);
    struct Case {
        UINT message;
        bool offered;
        bool taken;
    };
    for (const Case& c : {Case{WM_KEYDOWN, true, true}, Case{WM_CHAR, true, false},
                          Case{WM_MOUSEMOVE, true, false}, Case{WM_LBUTTONDOWN, true, false},
                          Case{WM_TIMER, false, false}, Case{WM_PAINT, false, false}}) {
        backend->offered.clear();
        MSG msg{hwnd(), c.message, 0, 0, 0, {}};
        EXPECT_EQ(window_->Frame().PreTranslateMessage(msg), c.taken) << c.message;
        // Expects zero or one copy of the message: WM_TIMER gives an empty list, and WM_CHAR gives
        // a list of one even though it is not taken.
        EXPECT_EQ(backend->offered, std::vector<UINT>(c.offered ? 1 : 0, c.message)) << c.message;
    }
    // From the thread's message loop as well.
    backend->offered.clear();
    user::postMessage(hwnd(), WM_MOUSEMOVE, 0, 0);
    user::postMessage(hwnd(), WM_KEYUP, 'A', 0);
    // WM_NULL goes through the loop as well but must not be offered, and the other two are
    // expected in the order they were posted.
    user::postMessage(hwnd(), WM_NULL, 0, 0);
    user::runUntilIdle();
    EXPECT_EQ(backend->offered, (std::vector<UINT>{WM_MOUSEMOVE, WM_KEYUP}));
}

}  // namespace
}  // namespace testing_main_window
