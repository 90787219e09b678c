// The kernel's calls on the layout page's external object: by name, late-bound, arguments as
// the page's script passes them.

#include "host/page_call.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/browser/browser.h"
#include "platform/strings/bstr.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace {

namespace user = platform::user;

// Knows two methods and records what each call brought.
class RecordingPage final : public IDispatch {
public:
    // Refuses every interface, so CallByName must work through IDispatch alone.
    HRESULT QueryInterface(const IID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts references for real, so the window test can check that each one taken on the page was
    // given back.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Only single-name lookups are accepted. Names are lowered byte by byte, so "OnLoad" and
    // "onload" both map to 5. An unknown name answers DISPID_UNKNOWN with DISP_E_UNKNOWNNAME.
    HRESULT GetIDsOfNames(const IID&, char16_t** names, uint32_t count, LCID,
                          DISPID* ids) override {
        if (count != 1) return E_INVALIDARG;
        std::string name = platform::bstrToUtf8(names[0]);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ids[0] = name == "onload"       ? 5
                 : name == "onend"      ? 7
                 : name == "getimage"   ? 8
                 : name == "addcommand" ? 15
                                        : DISPID_UNKNOWN;
        return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    // Keeps only the latest call: its id, its flags and its arguments, described in call order. A
    // null dispatch argument gets the label "VT_DISPATCH null", the form the expectations use.
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   void*, uint32_t*) override {
        calledId = id;
        calledFlags = flags;
        arguments.clear();
        for (uint32_t i = params->cArgs; i-- > 0;) {  // back in call order
            const VARIANT& v = params->rgvarg[i];
            arguments.push_back(v.vt == VT_DISPATCH && v.pdispVal == nullptr
                                    ? "VT_DISPATCH null"
                                    : platform::describeVariant(v));
        }
        // GetImage (id 8) both fills the result with VT_I4 42 and returns E_FAIL. This lets a test
        // see that CallByName passes back the value and the failing HRESULT together.
        if (id == 8 && result) {
            result->vt = VT_I4;
            result->lVal = 42;
        }
        return id == 8 ? E_FAIL : S_OK;
    }

    // Starts at 1, the reference the test itself holds.
    ULONG refs = 1;
    // Stays 0 until Invoke runs, which is how a call that was never made can be detected.
    DISPID calledId = 0;
    uint16_t calledFlags = 0;
    std::vector<std::string> arguments;
};

// One call to make (method and texts), the DISPID it must reach, and each argument as the page
// receives it, in call order.
struct CallCase {
    std::string method;
    std::vector<std::string> args;
    DISPID id;
    std::vector<std::string> passed;
};

TEST(PageCall, PassesTextsInCallOrderAndStandsInForAnOmittedObject) {
    // The cases show what the page receives. OnLoad with one text also gets a null object, but
    // with two texts nothing is added. OnEnd with no texts receives one VT_EMPTY argument.
    // AddCommand with one text, or OnLoad with none, receives only the texts given.
    const CallCase cases[] = {
        {"AddCommand",
         {"Internet", "Browser", "http://example.org/"},
         15,
         {R"(VT_BSTR "Internet")", R"(VT_BSTR "Browser")", R"(VT_BSTR "http://example.org/")"}},
        {"OnLoad", {"mainView"}, 5, {R"(VT_BSTR "mainView")", "VT_DISPATCH null"}},
        {"onload", {"mainView"}, 5, {R"(VT_BSTR "mainView")", "VT_DISPATCH null"}},
        {"OnLoad", {"mainView", "x"}, 5, {R"(VT_BSTR "mainView")", R"(VT_BSTR "x")"}},
        {"OnEnd", {}, 7, {"VT_EMPTY"}},
        // Only a trailing object is made up: a call short of texts stays short.
        {"AddCommand", {"Internet"}, 15, {R"(VT_BSTR "Internet")"}},
        {"OnLoad", {}, 5, {}},
    };
    for (const auto& c : cases) {
        // A fresh page for each case, so the argument lists and reference counts from one case
        // cannot leak into the next.
        RecordingPage page;
        platform::Variant result;
        EXPECT_EQ(CallByName(page, c.method, c.args, result), S_OK) << c.method;
        EXPECT_EQ(page.calledId, c.id) << c.method;
        EXPECT_EQ(page.calledFlags, DISPATCH_METHOD);
        EXPECT_EQ(page.arguments, c.passed) << c.method << " with " << c.args.size();
        // The page sets no result for these ids, so the result must stay VT_EMPTY.
        EXPECT_EQ(result.type(), VT_EMPTY);
    }
}

TEST(PageCall, ReturnsTheCallsResultAndValue) {
    RecordingPage page;
    platform::Variant result;
    EXPECT_EQ(CallByName(page, "GetImage", {"logo"}, result), E_FAIL);
    EXPECT_EQ(platform::describeVariant(result.get()), "VT_I4 42");
}

TEST(PageCall, AnUnknownNameIsNotInvoked) {
    RecordingPage page;
    platform::Variant result;
    // The name lookup fails, so Invoke never runs and calledId keeps its initial 0.
    EXPECT_EQ(CallByName(page, "Fly", {"away"}, result), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(page.calledId, 0);
}

// Windows without a parent are top-level overlapped windows. Windows with a parent are visible
// child windows.
HWND makeWindow(const char* className, HWND parent) {
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED;
    return user::createWindow(0, className, "", style, 0, 0, 100, 100, parent, nullptr);
}

// Goes through the errors in the order the checks meet them: no window, no browser window, a
// browser without an external object, then success. The browser is a grandchild (main, frame,
// browser), so the search has to look below direct children.
TEST(PageCall, FindsThePagesExternalObjectInTheMainWindow) {
    RecordingPage page;
    HWND main = makeWindow("STATIC", nullptr);
    HWND frame = makeWindow("STATIC", main);
    std::string error;
    EXPECT_FALSE(LayoutPageExternal(nullptr, error));
    EXPECT_EQ(error, "there is no main window");
    EXPECT_FALSE(LayoutPageExternal(main, error));
    EXPECT_EQ(error, "the main window has no layout page");

    HWND browser = makeWindow(platform::browser::kBrowserClassName, frame);
    ASSERT_TRUE(browser);
    EXPECT_FALSE(LayoutPageExternal(main, error));
    EXPECT_EQ(error, "the layout page has no external object");

    ASSERT_TRUE(platform::browser::setExternal(browser, &page));
    error.clear();
    // The returned pointer is a temporary and is released at the end of this statement.
    EXPECT_EQ(LayoutPageExternal(main, error).get(), &page);
    EXPECT_EQ(error, "");
    user::destroyWindow(main);
    // After main is destroyed, the count is back to the test's own 1. Every reference taken
    // through setExternal and the returned pointer was released.
    EXPECT_EQ(page.refs, 1u);
}

}  // namespace
