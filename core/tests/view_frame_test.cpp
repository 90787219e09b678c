// The view frame's stack of bars: the key visual or the main browser in the band, the online
// state, and the key visual's clicks.
#include <gtest/gtest.h>

#include "core/posted_text.h"
#include "core/tests/main_window_fixture.h"
#include "platform/browser/browser.h"
#include "platform/strings/bstr.h"
#include "platform/user/window_pos.h"

namespace testing_main_window {
namespace {

namespace user = platform::user;

RECT placeIn(HWND hwnd, HWND parent) {
    RECT rect{};
    user::getWindowRect(hwnd, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    user::mapWindowPoints(nullptr, parent, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

using ViewFrameTest = MainWindowTest;

TEST_F(ViewFrameTest, TheBandHoldsTheKeyVisualOrTheMainBrowser) {
    CreateReady();
    ViewFrame& view = window_->Frame();
    const int top = view.Header().Height() + view.ButtonBar().Height();
    EXPECT_TRUE(view.KeyVisualMode());
    EXPECT_FALSE(user::isWindowVisible(view.MainBrowser()));
    EXPECT_TRUE(user::isWindowVisible(view.KeyVisual().Window()));
    const RECT keyVisualMode = view.Current();

    view.Layout(false);
    EXPECT_TRUE(user::isWindowVisible(view.MainBrowser()));
    EXPECT_FALSE(user::isWindowVisible(view.KeyVisual().Window()));
    EXPECT_EQ(placeIn(view.MainBrowser(), view.Window()), (RECT{0, top, 636, top + 273}));
    EXPECT_EQ(placeIn(view.ConnectBar().Window(), view.Window()).top, top + 294);
    // The skin's key visual fills the band, so both layouts are as high.
    EXPECT_EQ(view.Current(), keyVisualMode);

    // Going online leaves the band as it is (the teaser decides); offline brings the key visual
    // back.
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_FALSE(view.KeyVisualMode());
    window_->OnOnlineState(EGUI_OFFLINE);
    EXPECT_TRUE(view.KeyVisualMode());
    EXPECT_TRUE(user::isWindowVisible(view.KeyVisual().Window()));
    EXPECT_FALSE(user::isWindowEnabled(view.ConnectBar().Button(skin::ConnectBar::kDisconnect)));
}

TEST_F(ViewFrameTest, AKeyVisualClickIsACommandKeyForTheMainWindow) {
    CreateReady();
    platform::ComPtr<IDispatch> external =
        platform::browser::external(window_->Frame().KeyVisual().Browser());
    platform::ComPtr<IKeyvisualCallback> callback;
    ASSERT_TRUE(external);
    ASSERT_EQ(external->QueryInterface(IID_IKeyvisualCallback, callback.outVoid()), S_OK);
    platform::Bstr item("Internet");
    EXPECT_EQ(callback->OnClick(item.get()), S_OK);
    MSG msg;
    ASSERT_TRUE(user::peekMessage(&msg, hwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    auto text = TakePostedText(static_cast<uintptr_t>(msg.lParam));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Internet");
}

}  // namespace
}  // namespace testing_main_window
