// The view frame offers the thread's key and mouse messages to the layout page.

#include "content/view_frame.h"

#include "core/tests/page_fixture.h"

namespace testing_main_window {
namespace {

namespace browser = platform::browser;
namespace user = platform::user;

// A backend that takes the key presses offered to the page.
class ForwardingBackend final : public browser::Backend {
public:
    bool forward(HWND, const MSG& msg) override {
        offered.push_back(msg.message);
        return msg.message == WM_KEYDOWN;
    }
    std::vector<UINT> offered;
};

using ViewFrameInputTest = PageTest;

TEST_F(ViewFrameInputTest, KeysAndMouseMessagesAreOfferedToThePage) {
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
        EXPECT_EQ(backend->offered, std::vector<UINT>(c.offered ? 1 : 0, c.message)) << c.message;
    }
    // From the thread's message loop as well.
    backend->offered.clear();
    user::postMessage(hwnd(), WM_MOUSEMOVE, 0, 0);
    user::postMessage(hwnd(), WM_KEYUP, 'A', 0);
    user::postMessage(hwnd(), WM_NULL, 0, 0);
    user::runUntilIdle();
    EXPECT_EQ(backend->offered, (std::vector<UINT>{WM_MOUSEMOVE, WM_KEYUP}));
}

}  // namespace
}  // namespace testing_main_window
