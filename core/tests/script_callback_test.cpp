// The layout page's callback object on a live main window: clicks, frame loads and the
// declarations it hands to the view frame and the command table.

#include "core/script_callback.h"

#include "core/tests/page_fixture.h"
#include "platform/gdi/types.h"
#include "platform/user/window_pos.h"

namespace testing_main_window {
namespace {

using platform::Bstr;

// An element collection as a loaded frame reports it.
class Elements final : public fake::Counted<IDispatch> {
public:
    // The IDispatch methods all fail with E_NOTIMPL because the tests only hand this object around
    // and check its reference count.
    Elements() : Counted(IID_IDispatch, "elements") {}
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, char16_t**, uint32_t, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, void*,
                   uint32_t*) override {
        return E_NOTIMPL;
    }

protected:
    // Answers a query for IHTMLElementCollection with this object and any other interface id here
    // with nullptr.
    void* other(const IID& iid) override {
        return iid == platform::browser::IID_IHTMLElementCollection ? static_cast<IDispatch*>(this)
                                                                    : nullptr;
    }
};

using ScriptCallbackTest = PageTest;

// Upper-case "ONLINE" and "HANGUP" connect and hang up through notify 2 and 3; lower-case "online"
// is looked up in the command table instead and starts Dialer without connecting, as the notify 2
// count of 0 for it shows.
TEST_F(ScriptCallbackTest, ClicksConnectHangUpOrRunTheItemsCommand) {
    Create();
    AddCommand("online", "Dialer", "lower case is a command");
    struct Case {
        const char* item;
        const char* event;
    };
    for (const Case& c : {Case{"ONLINE", "notify 2 VT_I4 0"}, Case{"HANGUP", "notify 3 VT_I4 0"},
                          Case{"online", "start Dialer lower case is a command"}}) {
        fake::events().clear();
        Click(c.item);
        // The expected vector holds the event once for "ONLINE" and zero times for the other
        // items.
        EXPECT_EQ(EventsStartingWith("notify 2"),
                  std::vector<std::string>(std::string(c.item) == "ONLINE", c.event))
            << c.item;
        EXPECT_EQ(EventsStartingWith(c.event), std::vector<std::string>{c.event}) << c.item;
    }
    EXPECT_EQ(static_cast<ScriptCallback*>(Page().get())->LastClickedItem(), "online");
}

// Three clicks queued before the loop runs are all handled: "Mail" and "Mail " (trailing space)
// both start eMail, and "unknown" starts nothing.
TEST_F(ScriptCallbackTest, TwoClicksBeforeTheWindowHandlesThemRunBoth) {
    Create();
    AddCommand("Internet", "Browser", "http://example.org/");
    AddCommand("Mail", "eMail", "inbox");
    Bstr first("Mail"), second("Mail ");
    Bstr third("unknown");
    ASSERT_EQ(Page()->OnClick(first.get()), S_OK);
    ASSERT_EQ(Page()->OnClick(third.get()), S_OK);
    ASSERT_EQ(Page()->OnClick(second.get()), S_OK);
    platform::user::runUntilIdle();
    EXPECT_EQ(EventsStartingWith("start"),
              (std::vector<std::string>{"start eMail inbox", "start eMail inbox"}));
}

// A second load of the same frame replaces its collection and releases the first, whose count
// falls back to the test's own 1; the unload clears the ready layout until a MAINVIEW load and the
// loop finish it again.
TEST_F(ScriptCallbackTest, FrameLoadsKeepTheLatestCollectionAndTellTheWindow) {
    Create();
    Elements first, second;
    Bstr frame("notifFrame");
    ASSERT_EQ(Page()->OnLoad(frame.get(), &first), S_OK);
    ASSERT_EQ(Page()->OnLoad(frame.get(), &second), S_OK);
    EXPECT_EQ(window_->Frame().FrameElements("notifFrame"), static_cast<IUnknown*>(&second));
    EXPECT_EQ(first.refs, 1u);
    ASSERT_EQ(Page()->OnUnload(frame.get()), S_OK);
    EXPECT_FALSE(window_->LayoutReady());

    Bstr mainView("MAINVIEW");
    ASSERT_EQ(Page()->OnLoad(mainView.get(), nullptr), S_OK);
    platform::user::runUntilIdle();
    EXPECT_TRUE(window_->LayoutReady());
    // Both loads and the unload of notifFrame reach the notifications content.
    EXPECT_EQ(EventsStartingWith("notifications loaded"),
              (std::vector<std::string>{"notifications loaded notifFrame",
                                        "notifications loaded notifFrame"}));
    EXPECT_EQ(EventsStartingWith("notifications unloaded"),
              std::vector<std::string>{"notifications unloaded notifFrame"});
    // Destroying the window releases the collection it still held.
    window_.reset();
    EXPECT_EQ(second.refs, 1u);
}

// Each declaration lands in the frame: a button with its caption, an upward drop-down with the
// menu entries, the partner button named by its picture, page slot 7 with section, content and
// kind, and a view whose client area is the given 30 by 40.
TEST_F(ScriptCallbackTest, DeclarationsReachTheViewFrameAndTheCommandTable) {
    Create();
    auto page = Page();
    Bstr caption("Programme"), menu("Internet|E-Mail"), picture("PARTNER"), frame("mainView");
    Bstr section("news"), html("<b>Hallo</b>"), name("side"), address("file:///side.htm");
    EXPECT_EQ(page->AddButton(caption.get(), menu.get()), S_OK);
    EXPECT_EQ(page->AddConnectMenu(menu.get()), S_OK);
    EXPECT_EQ(page->AddPartnerButton(picture.get(), menu.get()), S_OK);
    EXPECT_EQ(page->SetPage(7, frame.get(), section.get(), html.get(), ESCT_DIRECT), S_OK);
    EXPECT_EQ(page->AddView(name.get(), 10, 20, 30, 40, address.get()), S_OK);
    EXPECT_EQ(page->AddTab(caption.get(), 1), S_OK);

    ViewFrame& frameOf = window_->Frame();
    ASSERT_EQ(frameOf.ButtonBar().ButtonCount(), 1u);
    EXPECT_EQ(platform::user::windowText(frameOf.ButtonBar().Button(0)), "Programme");
    ASSERT_TRUE(frameOf.ConnectBar().ConnectButton());
    EXPECT_EQ(frameOf.ConnectBar().ConnectButton()->DropDownEntries(), "Internet|E-Mail");
    EXPECT_TRUE(frameOf.ConnectBar().ConnectButton()->DropDownUpwards());
    EXPECT_EQ(platform::user::windowText(frameOf.ConnectBar().Button(skin::ConnectBar::kPartner)),
              "PARTNER");
    const PageSection* slot = window_->Frame().Pages().FindSection(7);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->section, "news");
    EXPECT_EQ(slot->content, "<b>Hallo</b>");
    EXPECT_EQ(slot->kind, ESCT_DIRECT);

    HWND view = window_->Frame().View("side");
    ASSERT_TRUE(view);
    RECT rect{};
    platform::user::getClientRect(view, &rect);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 40);
    EXPECT_EQ(platform::browser::external(view).get(),
              platform::browser::external(platform::browser::findBrowser(hwnd())).get());

    Bstr key("Mail"), app("eMail"), args("inbox"), none("");
    EXPECT_EQ(page->AddOfflineCommand(key.get(), app.get(), args.get(), none.get()), S_OK);
    // The command added as "Mail" is found as "mail", and an empty offline argument is stored
    // empty.
    const CommandRecord* record = window_->Commands().Find("mail");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->application, "eMail");
    EXPECT_EQ(record->offlineArguments, "");
}

// The page is outside input: a view whose edges leave the window system's coordinates is
// refused, so that no later paint computes with them.
TEST_F(ScriptCallbackTest, AViewBeyondTheCoordinateRangeIsRefused) {
    Create();
    // A view is accepted only while x + w and y + h stay at most kLast: "far" ends at kLast - 5 +
    // 5 = kLast and "edge" at kLast, but "wide" ends at 1 + kLast and "low" at kLast + 1; a
    // refused view is not created.
    constexpr uint32_t kLast = platform::gdi::kMaxCoordinate;
    struct Case {
        const char* name;
        uint32_t x, y, w, h;
        HRESULT result;
    } cases[] = {
        {"news", 35971, 0, 0xFFFFFFFF, 77436, E_FAIL},  // a width of -1
        {"mainview", 933625989, 269, 796928773, 1, E_FAIL},
        {"wide", 1, 0, kLast, 1, E_FAIL},
        {"low", 0, kLast, 0, 1, E_FAIL},
        {"far", kLast - 5, 0, 5, 1, S_OK},
        {"edge", 0, 0, kLast, kLast, S_OK},
    };
    for (const Case& c : cases) {
        Bstr name(c.name), content("");
        EXPECT_EQ(Page()->AddView(name.get(), c.x, c.y, c.w, c.h, content.get()), c.result)
            << c.name;
        EXPECT_EQ(window_->Frame().View(c.name) != nullptr, c.result == S_OK) << c.name;
    }
    platform::user::runUntilIdle();
}

TEST_F(ScriptCallbackTest, AfterItsFrameIsGoneThePageIsRefusedOrIgnored) {
    Create();
    auto page = Page();
    // The out pointer starts as a non-null value so the check proves GetImage sets it to nullptr
    // on failure.
    IDispatch* image = reinterpret_cast<IDispatch*>(&page);
    Bstr name("x"), text("y");
    EXPECT_EQ(page->GetImage(name.get(), &image), E_FAIL);
    EXPECT_EQ(image, nullptr);
    // Once the window is destroyed, the calls that create a view or record a command fail, the
    // others return S_OK but do nothing, so no program is started.
    window_->Destroy();
    EXPECT_EQ(page->AddView(name.get(), 0, 0, 4294967295u, 4294967295u, text.get()), E_FAIL);
    EXPECT_EQ(page->AddCommand(name.get(), text.get(), text.get()), E_FAIL);
    EXPECT_EQ(page->AddOfflineCommand(name.get(), text.get(), text.get(), text.get()), E_FAIL);
    EXPECT_EQ(page->AddButton(name.get(), text.get()), S_OK);
    EXPECT_EQ(page->OnClick(name.get()), S_OK);
    EXPECT_EQ(page->OnLoad(name.get(), nullptr), S_OK);
    EXPECT_EQ(page->OpenBrowser(text.get()), S_OK);
    platform::user::runUntilIdle();
    EXPECT_TRUE(EventsStartingWith("start").empty());
}

// OnEnd leaves the window standing until the loop runs; by then the earlier OpenBrowser has also
// been handled and started the browser.
TEST_F(ScriptCallbackTest, EndClosesTheWindowAndOpenBrowserStartsTheBrowser) {
    Create();
    Bstr url("http://example.org/");
    ASSERT_EQ(Page()->OpenBrowser(url.get()), S_OK);
    platform::Variant flag(3);
    ASSERT_EQ(Page()->OnEnd(flag.get()), S_OK);
    EXPECT_TRUE(window_->Exists());
    platform::user::runUntilIdle();
    EXPECT_EQ(EventsStartingWith("start"),
              std::vector<std::string>{"start Browser http://example.org/"});
    EXPECT_FALSE(window_->Exists());
}

// The main view finishes the layout whatever its case and is recorded under the name it was loaded
// as, not as "mainView", without telling the notifications or teaser content.
TEST_F(ScriptCallbackTest, TheMainViewInAnyCaseFinishesTheLayoutUnderItsOwnName) {
    Create();
    for (const char* name : {"MainView", "mainview"}) {
        fake::events().clear();
        Bstr frame(name);
        auto elements = platform::browser::frameElements(window_->Frame().MainBrowser(), name);
        ASSERT_EQ(Page()->OnLoad(frame.get(), elements.get()), S_OK);
        platform::user::runUntilIdle();
        EXPECT_TRUE(window_->LayoutReady());
        EXPECT_TRUE(window_->Frame().Frames().Contains(name));
        EXPECT_FALSE(window_->Frame().Frames().Contains("mainView"));
        EXPECT_TRUE(EventsStartingWith("notifications loaded").empty()) << name;
        EXPECT_TRUE(EventsStartingWith("teaser loaded").empty()) << name;
    }
    // Laid out, the key visual shows in the band instead of the main browser.
    EXPECT_TRUE(window_->Frame().KeyVisualMode());
    EXPECT_TRUE(platform::user::isWindowVisible(window_->Frame().KeyVisual().Window()));
    EXPECT_FALSE(platform::user::isWindowVisible(window_->Frame().MainBrowser()));
}

TEST_F(ScriptCallbackTest, ViewsAreBrowsersOfTheirOwnWithThePagesCallback) {
    Create();
    Bstr name("werbung"), content("file:///werbung.htm"), other("file:///anders.htm");
    // The second view of the same name gets a window but is not recorded, so the frame still holds
    // one view that first navigated to the first address, at its size of 200 by 100.
    ASSERT_EQ(Page()->AddView(name.get(), 10, 20, 200, 100, content.get()), S_OK);
    ASSERT_EQ(Page()->AddView(name.get(), 0, 0, 50, 50, other.get()), S_OK);
    HWND view = window_->Frame().View("werbung");
    ASSERT_TRUE(platform::browser::isBrowser(view));
    EXPECT_EQ(platform::user::getParent(view), window_->Frame().Window());
    EXPECT_TRUE(platform::user::isWindowVisible(view));
    RECT rect{};
    platform::user::getWindowRect(view, &rect);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    // The second view of the name is made, but the table keeps the first.
    EXPECT_EQ(window_->Frame().Views().Views().size(), 1u);
    EXPECT_EQ(platform::browser::navigations(view).front().url, "file:///werbung.htm");
    EXPECT_EQ(platform::browser::external(view).get(),
              platform::browser::external(window_->Frame().MainBrowser()).get());
}

TEST_F(ScriptCallbackTest, AKeyVisualClickRunsTheItemsCommand) {
    Create();
    AddCommand("Mail", "eMail", "inbox");
    // The key visual's browser has its own external object answering IKeyvisualCallback, whose
    // click runs the command table like the page's click.
    auto external = platform::browser::external(window_->Frame().KeyVisual().Browser());
    platform::ComPtr<IKeyvisualCallback> keyVisual;
    ASSERT_TRUE(external);
    ASSERT_EQ(external->QueryInterface(IID_IKeyvisualCallback, keyVisual.outVoid()), S_OK);
    Bstr item("Mail");
    ASSERT_EQ(keyVisual->OnClick(item.get()), S_OK);
    platform::user::runUntilIdle();
    EXPECT_EQ(EventsStartingWith("start"), std::vector<std::string>{"start eMail inbox"});
}

}  // namespace
}  // namespace testing_main_window
