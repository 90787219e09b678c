// The browser control without a rendering backend: its external object and its navigations.

#include "platform/browser/browser.h"

#include <gtest/gtest.h>

#include "platform/com/tests/counting_unknown.h"
#include "platform/com/variant.h"
#include "platform/strings/bstr.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace {

namespace browser = platform::browser;
namespace user = platform::user;

using CountedDispatch = platform::testing::CountingUnknown;

// A window with a parent is a visible child; one without is an overlapped top-level window. Every
// window is 100 by 100 at the origin.
HWND makeWindow(const char* className, HWND parent) {
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED;
    return user::createWindow(0, className, "", style, 0, 0, 100, 100, parent, nullptr);
}

// The expected counts follow the control's hold: one extra reference while it is set. That
// reference is gone once destroying the top window has also destroyed its child control, and after
// that external() yields nothing for the dead handle.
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
    // findBrowser searches below `top` and finds the control although it sits one level down,
    // under `inner`. Starting from `plain`, which has no browser below it, it yields null.
    EXPECT_EQ(browser::findBrowser(top), control);
    EXPECT_EQ(browser::findBrowser(plain), nullptr);

    EXPECT_TRUE(browser::navigate(control, "file:///layout.htm"));
    EXPECT_TRUE(browser::navigate(control, "http://example.org/", 15, "notifFrame"));
    // An empty address and a window of another class are both refused. The refused setExternal
    // leaves the count at the test's single reference.
    EXPECT_FALSE(browser::navigate(control, ""));
    EXPECT_FALSE(browser::navigate(plain, "http://example.org/"));
    CountedDispatch page;
    EXPECT_FALSE(browser::setExternal(plain, &page));
    EXPECT_EQ(page.references, 1u);

    // Only the two accepted navigations are recorded, in call order. The navigation given without
    // flags or frame records flags 0.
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

namespace {

TEST(Browser, KeepsTheRecordsOfEveryControlAfterItWent) {
    HWND top = makeWindow("STATIC", nullptr);
    HWND first = makeWindow(browser::kBrowserClassName, top);
    HWND second = makeWindow(browser::kBrowserClassName, top);
    HWND plain = makeWindow("STATIC", top);
    ASSERT_TRUE(browser::setControlName(first, "main"));
    EXPECT_FALSE(browser::setControlName(plain, "main"));
    // Control numbers grow in creation order. The records are keyed by these numbers, which stay
    // readable after the handles are gone.
    const int firstNumber = browser::controlNumber(first);
    const int secondNumber = browser::controlNumber(second);
    EXPECT_GT(secondNumber, firstNumber);
    EXPECT_EQ(browser::findBrowser(top, "main"), first);
    EXPECT_EQ(browser::findBrowser(top, "other"), nullptr);

    // The global logs also hold entries from other tests, so the sizes are taken first and only
    // the growth is checked.
    const size_t before = browser::allNavigations().size();
    const size_t writesBefore = browser::allSectionWrites().size();
    ASSERT_TRUE(browser::navigate(second, "file:///b.htm", 2, "teaserLoadFrame"));
    ASSERT_TRUE(browser::navigate(first, "file:///a.htm"));
    EXPECT_TRUE(browser::setInnerHtml(first, "notifFrame", "newsText1", "<b>1</b>"));
    EXPECT_FALSE(browser::setInnerHtml(plain, "notifFrame", "newsText1", "<b>1</b>"));
    user::destroyWindow(top);

    // The records survive destroyWindow. The entry at `before` belongs to `second` because it
    // navigated first.
    const auto navigations = browser::allNavigations();
    ASSERT_EQ(navigations.size(), before + 2);
    EXPECT_EQ(navigations[before].control, secondNumber);
    EXPECT_EQ(navigations[before].entry.targetFrame, "teaserLoadFrame");
    EXPECT_EQ(navigations[before + 1].control, firstNumber);
    EXPECT_EQ(browser::controlName(firstNumber), "main");
    // The second control was never named, so its name reads as empty.
    EXPECT_EQ(browser::controlName(secondNumber), "");
    const auto writes = browser::allSectionWrites();
    ASSERT_EQ(writes.size(), writesBefore + 1);
    EXPECT_EQ(writes.back().entry.html, "<b>1</b>");
}

TEST(Browser, AFramesElementsNameTheFrameAndTakeTextNamesOnly) {
    HWND top = makeWindow("STATIC", nullptr);
    HWND control = makeWindow(browser::kBrowserClassName, top);
    // A window that is not a browser gets no collection.
    EXPECT_FALSE(browser::frameElements(top, "notifFrame"));
    auto elements = browser::frameElements(control, "notifFrame");
    ASSERT_TRUE(elements);
    platform::ComPtr<IHTMLElementCollection> collection;
    ASSERT_EQ(elements->QueryInterface(browser::IID_IHTMLElementCollection, collection.outVoid()),
              S_OK);
    platform::Variant index{0};
    platform::ComPtr<IDispatch> found;
    // A number as the name is refused with E_INVALIDARG, and the out pointer stays null.
    EXPECT_EQ(collection->item(index.get(), index.get(), found.out()), E_INVALIDARG);
    EXPECT_FALSE(found);
    platform::Variant name{std::string_view("newsText2")};
    ASSERT_EQ(collection->item(name.get(), index.get(), found.out()), S_OK);
    platform::ComPtr<IHTMLElement> element;
    ASSERT_EQ(found->QueryInterface(browser::IID_IHTMLElement, element.outVoid()), S_OK);
    platform::Bstr html("<i>neu</i>");
    EXPECT_EQ(element->put_innerHTML(html.get()), S_OK);
    // The write records the frame passed to frameElements, the element name passed to item, and
    // the HTML text.
    const auto writes = browser::sectionWrites(control);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].frame, "notifFrame");
    EXPECT_EQ(writes[0].element, "newsText2");
    EXPECT_EQ(writes[0].html, "<i>neu</i>");
    // Without a rendering backend the page is never busy and runs no script.
    EXPECT_FALSE(browser::busy(control));
    // `ran` starts as true, so reading false afterwards shows that the callback was called, and
    // that it was called with done false.
    bool ran = true;
    EXPECT_TRUE(
        browser::runScript(control, "1", [&](bool done, const std::string&) { ran = done; }));
    EXPECT_FALSE(ran);
    user::destroyWindow(top);
    // An element kept after its page went changes nothing.
    const size_t recorded = browser::allSectionWrites().size();
    // The write still returns S_OK, but no record is added.
    EXPECT_EQ(element->put_innerHTML(html.get()), S_OK);
    EXPECT_EQ(browser::allSectionWrites().size(), recorded);
}

}  // namespace
