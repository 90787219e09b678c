// The kernel's stand-in for the layout page on the screen: the calls it makes on the page's
// external object.

#include "host/layout_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/strings/bstr.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace {

namespace user = platform::user;

// Takes every method; records "Name arg arg ..." per call, and fails the one named `refuse`.
class AnyPage final : public IDispatch {
public:
    // Refuses every interface, so the code under test can reach the page only through IDispatch.
    HRESULT QueryInterface(const IID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and nothing is ever deleted, because the page lives on the test's
    // stack.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Gives out ids by position. Each lookup appends names[0] to names_ and returns its index, so
    // a name looked up twice gets two ids, and Invoke can turn any id back into its name.
    HRESULT GetIDsOfNames(const IID&, char16_t** names, uint32_t, LCID, DISPID* ids) override {
        names_.push_back(platform::bstrToUtf8(names[0]));
        ids[0] = static_cast<DISPID>(names_.size() - 1);
        return S_OK;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t, DISPPARAMS* params, VARIANT*, void*,
                   uint32_t*) override {
        std::string call = names_[static_cast<size_t>(id)];
        // DISPPARAMS holds the arguments last first, so counting down from cArgs-1 to 0 restores
        // call order. An argument that is not a BSTR is written as "-", which is how the trailing
        // object in "OnLoad mainView -" appears.
        for (uint32_t i = params->cArgs; i-- > 0;) {
            const VARIANT& v = params->rgvarg[i];
            call += " " + (v.vt == VT_BSTR ? platform::bstrToUtf8(v.bstrVal) : std::string("-"));
        }
        calls.push_back(call);
        // Refuses by name, not by id, so every lookup of the refused name fails, even one made
        // more than once.
        return names_[static_cast<size_t>(id)] == refuse ? E_FAIL : S_OK;
    }

    std::vector<std::string> calls;
    std::string refuse;

private:
    std::vector<std::string> names_;
};

// A top-level window with a browser-class child, the shape PlayLayoutPage searches. The destructor
// destroys only main.
struct PageWindows {
    HWND main = user::createWindow(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                   nullptr);
    HWND browser = user::createWindow(0, platform::browser::kBrowserClassName, "",
                                      WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, main, nullptr);
    ~PageWindows() { user::destroyWindow(main); }
};

// The last recorded call must load mainView. Every menu key must appear in some call as "Command
// KEY " followed by more arguments. The substring search also matches longer method names that end
// in Command.
TEST(LayoutPage, DeclaresTheMenusCommandsAndThenLoadsTheMainFrame) {
    AnyPage page;
    PageWindows windows;
    ASSERT_TRUE(platform::browser::setExternal(windows.browser, &page));
    std::string error;
    ASSERT_TRUE(PlayLayoutPage(windows.main, error)) << error;
    ASSERT_FALSE(page.calls.empty());
    EXPECT_EQ(page.calls.back(), "OnLoad mainView -");
    for (const char* key : {"Internet", "E-Mail", "Fotoservice", "Messenger", "SMS-Mail"}) {
        bool declared = false;
        for (const auto& call : page.calls)
            declared |= call.find(std::string("Command ") + key + " ") != std::string::npos;
        EXPECT_TRUE(declared) << key;
    }
}

// The browser window has no external object yet, so the first run fails with that message. After
// the page is attached and AddButton is refused, the run stops at that call, so it is the last one
// recorded.
TEST(LayoutPage, SaysWhichCallFailedOrThatThereIsNoPage) {
    AnyPage page;
    PageWindows windows;
    std::string error;
    EXPECT_FALSE(PlayLayoutPage(windows.main, error));
    EXPECT_EQ(error, "the layout page has no external object");
    ASSERT_TRUE(platform::browser::setExternal(windows.browser, &page));
    page.refuse = "AddButton";
    EXPECT_FALSE(PlayLayoutPage(windows.main, error));
    EXPECT_EQ(error, "the layout page's call AddButton failed");
    // rfind with position 0 checks only whether the line starts with "AddButton", i.e. that the
    // refused call came last.
    EXPECT_EQ(page.calls.back().rfind("AddButton", 0), 0u);
}

}  // namespace
