// The browser control without a rendering backend: its external object and its navigations.

#include "platform/browser/browser.h"

#include <gtest/gtest.h>

#include "platform/com/tests/counting_unknown.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace {

namespace browser = platform::browser;
namespace user = platform::user;

using CountedDispatch = platform::testing::CountingUnknown;

HWND makeWindow(const char* className, HWND parent) {
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED;
    return user::createWindow(0, className, "", style, 0, 0, 100, 100, parent, nullptr);
}

TEST(Browser, HoldsItsExternalObjectUntilTheWindowGoes) {
    CountedDispatch page;
    HWND top = makeWindow("STATIC", nullptr);
    HWND control = makeWindow(browser::kBrowserClassName, top);
    ASSERT_TRUE(control);
    EXPECT_TRUE(browser::setExternal(control, &page));
    EXPECT_EQ(page.references, 2u);
    EXPECT_EQ(browser::external(control).get(), &page);
    user::destroyWindow(top);
    EXPECT_EQ(page.references, 1u);
    EXPECT_FALSE(browser::external(control));
}

TEST(Browser, KeepsNavigationsInOrderAndRefusesWhatIsNoBrowser) {
    HWND top = makeWindow("STATIC", nullptr);
    HWND plain = makeWindow("STATIC", top);
    HWND inner = makeWindow("STATIC", top);
    HWND control = makeWindow(browser::kBrowserClassName, inner);
    EXPECT_EQ(browser::findBrowser(top), control);
    EXPECT_EQ(browser::findBrowser(plain), nullptr);

    EXPECT_TRUE(browser::navigate(control, "file:///layout.htm"));
    EXPECT_TRUE(browser::navigate(control, "http://example.org/", 15, "notifFrame"));
    EXPECT_FALSE(browser::navigate(control, ""));
    EXPECT_FALSE(browser::navigate(plain, "http://example.org/"));
    CountedDispatch page;
    EXPECT_FALSE(browser::setExternal(plain, &page));
    EXPECT_EQ(page.references, 1u);

    auto done = browser::navigations(control);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].url, "file:///layout.htm");
    EXPECT_EQ(done[0].flags, 0u);
    EXPECT_EQ(done[1].url, "http://example.org/");
    EXPECT_EQ(done[1].flags, 15u);
    EXPECT_EQ(done[1].targetFrame, "notifFrame");
    user::destroyWindow(top);
}

}  // namespace
