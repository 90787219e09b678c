// GUIDashport through the COM runtime: registration, creation plain and aggregated, the first
// ShowDashport with its failure results, and the kernel-support calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/tests/fake_host.h"
#include "idl/dashport.h"
#include "platform/browser/browser.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/system/debug_output.h"
#include "platform/system/library.h"
#include "platform/system/roots.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"

namespace fs = std::filesystem;
namespace reg = platform::registry;
using platform::Bstr;
using platform::ComPtr;
using platform::Variant;

namespace {

// Builds the path of a build product from DASHPORT_BUILD_DIR, or from the relative directory
// "build" when the variable is unset. For example, "libguidashport.so" with no variable set
// becomes "build/lib/libguidashport.so", which resolves against the working directory of the test
// run.
std::string builtLibrary(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/lib/" + name;
}

// Each test gets its own root directory and a fresh registration of the component. The directory
// name joins the process id and the test name, so tests in one run, and concurrent runs, never
// share the registry data written under it.
class ComponentTest : public ::testing::Test {
protected:
    // The directory is wiped first so leftovers from an earlier run with the same pid and test
    // name cannot leak in. The root is switched before the server is registered, so the class
    // table the tests read back is the one this registration wrote. A fatal assertion here stops
    // the test, and the library's load error is printed with it.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("dashport-component-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        platform::setRoot(root_);
        ASSERT_EQ(platform::com::registerServer(builtLibrary("libguidashport.so")), S_OK)
            << platform::com::lastLoadError();
    }
    // The root is reset to an empty path before its directory is deleted, so nothing is still
    // pointed at the removed tree.
    void TearDown() override {
        platform::setRoot({});
        fs::remove_all(root_);
    }

    // This uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a
    // function that returns a value. On failure the returned pointer is empty, so callers that
    // dereference it must check it first.
    ComPtr<IUIDashport> create() {
        ComPtr<IUIDashport> dashport;
        EXPECT_EQ(platform::com::createInstance(CLSID_GUIDashport, nullptr, IID_IUIDashport,
                                                dashport.outVoid()),
                  S_OK);
        return dashport;
    }

    fs::path root_;
};

// An empty name reads the key's default value. A missing key or value yields the sentinel
// "<missing>", so a failed comparison prints something readable instead of an empty string.
std::string classesValue(const std::string& path, const std::string& name = "") {
    return reg::readString(reg::Root::ClassesRoot, path, name).value_or("<missing>");
}

// The InprocServer32 default value is the module path the registration wrote. It must exist on
// disk, and it is reused below as the expected value for LocalServer32, the TypeLib win32 entry
// and, with ", 102" appended, ToolboxBitmap32.
TEST_F(ComponentTest, RegistrationWritesTheClassTable) {
    const std::string module = classesValue(
        "CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}\\InprocServer32");
    EXPECT_TRUE(fs::exists(module)) << module;
    struct Case {
        std::string path, name, value;
    } cases[] = {
        {"Guidashport.GUIDashport.1\\CLSID", "", "{39FBCD44-4B83-11D5-8AB2-0050BF127F63}"},
        {"Guidashport.GUIDashport\\CurVer", "", "Guidashport.GUIDashport.1"},
        {"CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}", "", "GUIDashport Class"},
        {"CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}\\InprocServer32", "ThreadingModel",
         "Apartment"},
        {"CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}\\TypeLib", "",
         "{39FBCD41-4B83-11D5-8AB2-0050BF127F63}"},
        {"CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}\\Version", "", "1.0"},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\ProgID", "",
         "Guidashport.ScriptCallback.1"},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}", "AppID",
         "{A56C43C8-6D0E-4563-8A14-25586D6F5FD1}"},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\LocalServer32", "", module},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\ToolboxBitmap32", "", module + ", 102"},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\MiscStatus", "", "0"},
        {"CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\MiscStatus\\1", "", "131473"},
        {"CLSID\\{A3CADE0B-322E-4C55-A64E-82FAFB77D19C}\\VersionIndependentProgID", "",
         "Guidashport.BundlePageCallback"},
        {"CLSID\\{A3CADE0B-322E-4C55-A64E-82FAFB77D19C}\\MiscStatus\\1", "", "131473"},
        {"TypeLib\\{39FBCD41-4B83-11D5-8AB2-0050BF127F63}\\1.0\\0\\win32", "", module},
        {"Interface\\{39FBCD40-4B83-11D5-8AB2-0050BF127F63}", "", "IUIKernelSupport"},
    };
    // The path is streamed into each failure so a mismatch names the key that caused it.
    for (const auto& c : cases) EXPECT_EQ(classesValue(c.path, c.name), c.value) << c.path;
    // These three keys are only checked for existence; their values are not read.
    for (const char* key : {"Programmable", "Control", "Insertable"}) {
        reg::Key k;
        EXPECT_EQ(reg::openKey(reg::Root::ClassesRoot,
                               std::string("CLSID\\{39FBCD42-4B83-11D5-8AB2-0050BF127F63}\\") + key, k),
                  reg::Status::Ok)
            << key;
    }
    // KeyvisualCallback has no class object and is not registered.
    EXPECT_EQ(classesValue("CLSID\\{0484C8F1-DB2B-4744-AB57-A16B6EDDEBEE}"), "<missing>");
}

// SetUp has just registered the server, so this undoes that registration. Each listed key must
// then be gone, and creation through the runtime must fail with REGDB_E_CLASSNOTREG, because the
// class is no longer found in the table.
TEST_F(ComponentTest, UnregistrationRemovesEveryKey) {
    ASSERT_EQ(platform::com::unregisterServer(builtLibrary("libguidashport.so")), S_OK);
    for (const char* path : {"Guidashport.GUIDashport.1", "Guidashport.ScriptCallback",
                             "CLSID\\{39FBCD44-4B83-11D5-8AB2-0050BF127F63}",
                             "CLSID\\{A3CADE0B-322E-4C55-A64E-82FAFB77D19C}",
                             "TypeLib\\{39FBCD41-4B83-11D5-8AB2-0050BF127F63}",
                             "Interface\\{39FBCD43-4B83-11D5-8AB2-0050BF127F63}"}) {
        reg::Key key;
        EXPECT_EQ(reg::openKey(reg::Root::ClassesRoot, path, key), reg::Status::NotFound) << path;
    }
    ComPtr<IUIDashport> dashport;
    EXPECT_EQ(platform::com::createInstance(CLSID_GUIDashport, nullptr, IID_IUIDashport,
                                            dashport.outVoid()),
              REGDB_E_CLASSNOTREG);
}

// The library's exported DllGetClassObject is called directly, without the runtime or the
// registry. Each listed class must hand out a factory and build an object for the given interface.
// An aggregated creation, passing the object just made as the outer, succeeds only for
// GUIDashport; the other two answer CLASS_E_NOAGGREGATION.
TEST_F(ComponentTest, ServesThreeClassObjectsInOrder) {
    platform::Library library = platform::Library::load(builtLibrary("libguidashport.so"));
    ASSERT_TRUE(library.isLoaded());
    using Entry = HRESULT (*)(const CLSID&, const IID&, void**);
    // The symbol is cast to the export's signature; calling it through a mismatched type would be
    // undefined behaviour.
    auto entry = reinterpret_cast<Entry>(library.symbol("DllGetClassObject"));
    ASSERT_NE(entry, nullptr);
    struct Case {
        CLSID clsid;
        IID iid;
    } served[] = {{CLSID_GUIDashport, IID_IUIKernelSupport},
                  {CLSID_ScriptCallback, IID_IScriptCallback},
                  {CLSID_BundlePageCallback, IID_IBundlePageCallback}};
    for (const auto& c : served) {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(entry(c.clsid, IID_IClassFactory, factory.outVoid()), S_OK);
        ComPtr<IUnknown> object;
        EXPECT_EQ(factory->CreateInstance(nullptr, c.iid, object.outVoid()), S_OK);
        ComPtr<IUnknown> aggregated;
        bool aggregatable = c.clsid == CLSID_GUIDashport;
        EXPECT_EQ(factory->CreateInstance(object.get(), IID_IUnknown, aggregated.outVoid()),
                  aggregatable ? S_OK : CLASS_E_NOAGGREGATION);
    }
    // KeyvisualCallback has a class id but no class object, so the export refuses it with
    // CLASS_E_CLASSNOTAVAILABLE instead of returning a factory.
    ComPtr<IClassFactory> none;
    EXPECT_EQ(entry(CLSID_KeyvisualCallback, IID_IClassFactory, none.outVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
}

// This checks the COM identity rule for a plain, non-aggregated object. Asking any interface for
// IUnknown must give the same pointer. IDispatch also comes back at the very address of
// IUIDashport, so the dashport interface is itself the dispatch interface.
TEST_F(ComponentTest, PlainObjectHasOneIdentity) {
    auto dashport = create();
    ASSERT_TRUE(dashport);
    ComPtr<IUIKernelSupport> support;
    ComPtr<IDispatch> dispatch;
    ComPtr<IUnknown> a, b;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    ASSERT_EQ(dashport.query(IID_IDispatch, dispatch), S_OK);
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(dashport.get()));
    ASSERT_EQ(dashport.query(IID_IUnknown, a), S_OK);
    ASSERT_EQ(support.query(IID_IUnknown, b), S_OK);
    EXPECT_EQ(a.get(), b.get());
}

// An outer object that aggregates GUIDashport and hands out its interfaces.
class Outer final : public IUnknown {
public:
    // Only IUnknown is answered by the outer object itself. Every other query is counted and
    // forwarded to the inner object's non-delegating IUnknown. This is how a query made through an
    // inner interface can be shown to have gone through here.
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        ++delegatedQueries;
        return inner->QueryInterface(iid, object);
    }
    // The counts never free anything, because the object lives on the test's stack. It starts at 1
    // for that stack ownership, and the test checks that it returns there.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // This holds the non-delegating IUnknown that the aggregated creation wrote out. Releasing it
    // to zero destroys the inner object.
    IUnknown* inner = nullptr;
    ULONG refs = 1;
    int delegatedQueries = 0;
};

TEST_F(ComponentTest, AggregatedObjectDelegatesToItsOuter) {
    Outer outer;
    // When an outer object is given, asking for any interface other than IUnknown is refused with
    // CLASS_E_NOAGGREGATION, as COM requires for aggregation.
    ASSERT_EQ(platform::com::createInstance(CLSID_GUIDashport, &outer, IID_IUIDashport,
                                            reinterpret_cast<void**>(&outer.inner)),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(platform::com::createInstance(CLSID_GUIDashport, &outer, IID_IUnknown,
                                            reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    IUIDashport* dashport = nullptr;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IUIDashport, reinterpret_cast<void**>(&dashport)),
              S_OK);
    EXPECT_EQ(outer.refs, 2u);  // the reference went to the outer object
    IUnknown* identity = nullptr;
    // A query through an inner interface for IUnknown is routed to the outer object, which answers
    // it itself. That is why the forwarded-query count is still 0 afterwards.
    ASSERT_EQ(dashport->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    EXPECT_EQ(outer.delegatedQueries, 0);
    IUIKernelSupport* support = nullptr;
    // This query goes from the dashport interface to the outer object, which forwards it back to
    // the inner object, so the forwarded-query count rises to exactly 1.
    ASSERT_EQ(dashport->QueryInterface(IID_IUIKernelSupport, reinterpret_cast<void**>(&support)),
              S_OK);
    EXPECT_EQ(outer.delegatedQueries, 1);
    support->Release();
    identity->Release();
    dashport->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(outer.inner->Release(), 0u);
}

// This bundles the four host objects that ShowDashport receives. Their reference counts let tests
// see what the component keeps and what it gives back.
struct Host {
    fake::Kernel kernel;
    fake::Profile profile;
    fake::Dialer dialer;
    fake::AutoDialer autoDialer;

    // The kernel hands over one reference to each of the three device objects.
    HRESULT show(IUIDashport& dashport, int32_t top = 1) {
        profile.AddRef();
        dialer.AddRef();
        autoDialer.AddRef();
        return dashport.ShowDashport(&kernel, &profile, &dialer, &autoDialer, top);
    }
    // Once the window exists, the component takes over the kernel, profile and dialer
    // references of a call, not the automatic dialer's.
    HRESULT showAgain(IUIDashport& dashport) {
        kernel.AddRef();
        profile.AddRef();
        dialer.AddRef();
        return dashport.ShowDashport(&kernel, &profile, &dialer, &autoDialer, 1);
    }
};

// The window travels as a 32-bit value and is turned back into a handle. A failed GetMainWindow
// gives nullptr, so callers can assert on it.
HWND mainWindowOf(IUIDashport& dashport) {
    uint32_t window = 0;
    return SUCCEEDED(dashport.GetMainWindow(&window)) ? windowFromValue(window) : nullptr;
}

TEST_F(ComponentTest, ARepeatedShowBringsTheWindowForwardWhereItIs) {
    Host host;
    auto dashport = create();
    ASSERT_EQ(host.show(*dashport), S_OK);
    HWND window = mainWindowOf(*dashport);
    ASSERT_NE(window, nullptr);
    platform::user::postMessage(window, WM_APP + 1, 0, 0);  // the layout is ready
    platform::user::runUntilIdle();
    // The window is moved without resizing or changing its z-order, then minimized. Its rectangle
    // is recorded in that state so the repeated show can be compared against it.
    platform::user::setWindowPos(window, nullptr, 210, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    platform::user::showWindow(window, SW_MINIMIZE);
    RECT before{};
    platform::user::getWindowRect(window, &before);
    // The counts are taken after the first show. showAgain adds references to the kernel, profile
    // and dialer, so equal counts afterwards mean the component released exactly what the repeated
    // call handed it.
    const ULONG kernelRefs = host.kernel.refs, profileRefs = host.profile.refs,
                dialerRefs = host.dialer.refs, autoDialerRefs = host.autoDialer.refs;
    // Clearing the log here means only the events caused by the repeated show are examined below.
    fake::events().clear();

    EXPECT_EQ(host.showAgain(*dashport), S_OK);
    EXPECT_EQ(mainWindowOf(*dashport), window);
    RECT after{};
    platform::user::getWindowRect(window, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(platform::user::isIconic(window));
    EXPECT_EQ(platform::user::getActiveWindow(), window);
    std::vector<std::string> notified;
    // rfind with position 0 checks only whether the event starts with "notify ".
    for (const auto& event : fake::events().all())
        if (event.rfind("notify ", 0) == 0) notified.push_back(event);
    EXPECT_EQ(notified, std::vector<std::string>{"notify 9 VT_I4 0"});
    // The count is still 1, so the repeated show does not read the settings again.
    EXPECT_EQ(host.kernel.getSettingsCalls, 1);
    EXPECT_EQ(host.kernel.refs, kernelRefs);
    EXPECT_EQ(host.profile.refs, profileRefs);
    EXPECT_EQ(host.dialer.refs, dialerRefs);
    EXPECT_EQ(host.autoDialer.refs, autoDialerRefs);
}

// The window is destroyed when the last reference leaves the inner scope, and the kernel is back
// to the test's own single reference.
TEST_F(ComponentTest, TheFinalReleaseDestroysTheWindow) {
    Host host;
    HWND window = nullptr;
    {
        auto dashport = create();
        ASSERT_EQ(host.show(*dashport), S_OK);
        window = mainWindowOf(*dashport);
        ASSERT_TRUE(platform::user::isWindow(window));
    }
    EXPECT_FALSE(platform::user::isWindow(window));
    EXPECT_EQ(host.kernel.refs, 1u);
}

// The spy is a plain function, so it keeps the subclassed window's previous procedure here, in a
// global.
WNDPROC originalProc = nullptr;
int updateChecks = 0;

// Only WM_APP + 6 with both parameters zero is counted. Every message is then passed to the
// previous procedure so the window keeps behaving as before.
LRESULT updateCheckSpy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 6 && wParam == 0 && lParam == 0) ++updateChecks;
    return platform::user::callWindowProc(originalProc, hwnd, message, wParam, lParam);
}

TEST_F(ComponentTest, AFinishedUpdateCheckIsPostedToTheWindow) {
    Host host;
    auto dashport = create();
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    EXPECT_EQ(support->NotifyUpdateCheckReady(), S_OK);  // no window: nothing to post to
    ASSERT_EQ(host.show(*dashport), S_OK);
    HWND window = mainWindowOf(*dashport);
    // The spy is installed only after the window exists; the earlier call had no window to post
    // to.
    originalProc = platform::user::setWindowProc(window, updateCheckSpy);
    updateChecks = 0;
    EXPECT_EQ(support->NotifyUpdateCheckReady(), S_OK);
    EXPECT_EQ(updateChecks, 0);  // posted, handled later
    // Running the loop dispatches the posted message, and only then does the spy see it.
    platform::user::runUntilIdle();
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(ComponentTest, FirstShowHoldsTheHostObjectsAndReleasesWhatItWasHanded) {
    Host host;
    {
        auto dashport = create();
        EXPECT_EQ(host.show(*dashport), S_OK);
        EXPECT_EQ(host.kernel.getSettingsCalls, 1);
        // Held besides the test's own reference; the handed ones were released.
        EXPECT_GE(host.kernel.refs, 2u);
        EXPECT_GE(host.profile.refs, 2u);
        EXPECT_GE(host.dialer.refs, 2u);
        EXPECT_GE(host.autoDialer.refs, 2u);
        EXPECT_GE(host.kernel.settings.refs, 2u);
        uint32_t window = 0;
        EXPECT_EQ(dashport->GetMainWindow(&window), S_OK);
        EXPECT_TRUE(platform::user::isWindow(windowFromValue(window)));
    }
    // The counts are atomic and are read with load(). Once the component is gone, every host
    // object, including the settings object the kernel returned, is back to the test's single
    // reference.
    for (ULONG refs : {host.kernel.refs.load(), host.profile.refs.load(), host.dialer.refs.load(),
                       host.autoDialer.refs.load(), host.kernel.settings.refs.load()})
        EXPECT_EQ(refs, 1u);
}

// With the kernel set to refuse, the show fails before the settings are read, and the component
// keeps nothing.
TEST_F(ComponentTest, ShowFailsWithoutTheKernelInterfaceAndTouchesNothing) {
    Host host;
    host.kernel.refuse = true;
    auto dashport = create();
    EXPECT_EQ(host.show(*dashport), E_FAIL);
    EXPECT_EQ(host.kernel.getSettingsCalls, 0);
    // The handed references are released on this path too; nothing is held.
    EXPECT_EQ(host.kernel.refs, 1u);
    EXPECT_EQ(host.profile.refs, 1u);
    EXPECT_EQ(host.dialer.refs, 1u);
    EXPECT_EQ(host.autoDialer.refs, 1u);
    // The output is seeded with 123 to show that a failing GetMainWindow leaves it untouched.
    uint32_t window = 123;
    EXPECT_EQ(dashport->GetMainWindow(&window), E_FAIL);
    EXPECT_EQ(window, 123u);
}

// The device objects are queried in order: profile, then dialer, then automatic dialer. A refusal
// from the dialer ends that sequence, yet the show still succeeds and the object already obtained
// stays held.
TEST_F(ComponentTest, AFailedDeviceQuerySkipsTheLaterOnesButReleasesAll) {
    Host host;
    host.dialer.refuse = true;
    auto dashport = create();
    EXPECT_EQ(host.show(*dashport), S_OK);
    EXPECT_GE(host.profile.refs, 2u);     // held
    EXPECT_EQ(host.dialer.refs, 1u);      // refused, released
    EXPECT_EQ(host.autoDialer.refs, 1u);  // skipped, released
}

// There are two failure points. In the first, the settings read fails outright; the device objects
// are still held, but no window is made. In the second, a new instance gets a settings object that
// refuses its query; that object must be released back to 1.
TEST_F(ComponentTest, FailedSettingsReadFailsTheShowAfterReleasing) {
    Host host;
    host.kernel.failGetSettings = true;
    auto dashport = create();
    EXPECT_EQ(host.show(*dashport), E_FAIL);
    EXPECT_GE(host.profile.refs, 2u);  // the device objects are held all the same
    EXPECT_GE(host.autoDialer.refs, 2u);
    uint32_t window = 0;
    EXPECT_EQ(dashport->GetMainWindow(&window), E_FAIL);  // and no window was made

    host.kernel.failGetSettings = false;
    host.kernel.settings.refuse = true;
    auto second = create();
    EXPECT_EQ(host.show(*second), E_FAIL);
    EXPECT_EQ(host.kernel.settings.refs, 1u);  // the returned object was released
}

// Each case pairs an item path and attribute with the expected result and the described contents
// of the output variant afterwards.
struct ItemCase {
    const char* path;
    const char* attribute;
    HRESULT result;
    const char* value;  // described value after the call; the value starts as VT_I4 7
};

// No show has happened here, so there is no window. The cases trace the path rules. Root, area and
// item name must match exactly: "Dashport" and "Clock" fail. Empty segments are skipped, so
// "dashport..statusbar.clock." reads like the plain path. Too few or too many segments give
// 0x80040701. A wrongly cased attribute gives 0x80040702. On every failure the variant keeps its
// starting VT_I4 7.
TEST_F(ComponentTest, ReadsItemAttributes) {
    auto dashport = create();
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    const ItemCase cases[] = {
        {"dashport.statusbar.clock", "enable", S_OK, "VT_BSTR \"\""},
        {"dashport.statusbar.clock", "text", S_OK, "VT_BSTR \"\""},
        {"dashport..statusbar.clock.", "text", S_OK, "VT_BSTR \"\""},
        {"dashport.statusbar", "text", hresult(0x80040701), "VT_I4 7"},
        {"dashport.statusbar.Clock", "text", hresult(0x80040701), "VT_I4 7"},
        {"dashport.statusbar.clock.x", "text", hresult(0x80040701), "VT_I4 7"},
        {"Dashport.menu.x", "text", hresult(0x80040701), "VT_I4 7"},
        {"dashport.statusbar.clock", "Text", hresult(0x80040702), "VT_I4 7"},
        {"pilot.statusbar.clock", "text", S_OK, "VT_I4 7"},
        {"dashport.client.anything", "hide", S_OK, "VT_EMPTY"},
        {"dashport.menu.internet", "check", S_OK, "VT_EMPTY"},
        {"dashport.notifier.news", "text", S_OK, "VT_EMPTY"},
    };
    for (const auto& c : cases) {
        Variant value(7);
        Bstr item(c.path), attribute(c.attribute);
        EXPECT_EQ(support->GetUIItemAttribute(item.get(), attribute.get(), &value.get()), c.result)
            << c.path << " " << c.attribute;
        EXPECT_EQ(platform::describeVariant(value.get()), c.value) << c.path << " " << c.attribute;
    }
}

// The page registers its "news" frame through OnLoad. The two writes name different roots, frames
// and attributes. Both still land in the "news" frame under "newsText1", the pair named by the
// first write. The third write, with an integer value, adds nothing.
TEST_F(ComponentTest, TheNotifierShowsItsTextInTheFrameAndSectionItNamedFirst) {
    Host host;
    auto dashport = create();
    ASSERT_EQ(host.show(*dashport), S_OK);
    HWND browser = platform::browser::findBrowser(mainWindowOf(*dashport));
    ComPtr<IScriptCallback> page;
    // The page reaches the component through the browser's external object, which must also answer
    // IScriptCallback.
    ASSERT_EQ(platform::browser::external(browser)->QueryInterface(IID_IScriptCallback,
                                                                   page.outVoid()),
              S_OK);
    Bstr frame("news");
    ASSERT_EQ(page->OnLoad(frame.get(), platform::browser::frameElements(browser, "news").get()),
              S_OK);
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    struct Write {
        const char* path;
        const char* attribute;
        const char* html;
    };
    for (const Write& w : {Write{"pilot.notifier.news", "newsText1", "<b>eins</b>"},
                           Write{"dashport.notifier.other", "newsText2", "<b>zwei</b>"}}) {
        Bstr item(w.path), attribute(w.attribute);
        Variant value{std::string_view(w.html)};
        EXPECT_EQ(support->SetUIItemAttribute(item.get(), attribute.get(), value.get()), S_OK);
    }
    // A value that is no text shows nothing.
    Bstr item("dashport.notifier.news"), attribute("newsText1");
    EXPECT_EQ(support->SetUIItemAttribute(item.get(), attribute.get(), Variant(5).get()), S_OK);
    std::vector<std::string> shown;
    for (const auto& write : platform::browser::sectionWrites(browser))
        shown.push_back(write.frame + " " + write.element + " " + write.html);
    EXPECT_EQ(shown, (std::vector<std::string>{"news newsText1 <b>eins</b>",
                                               "news newsText1 <b>zwei</b>"}));
}

TEST_F(ComponentTest, WritesItemAttributes) {
    Host host;
    auto dashport = create();
    ASSERT_EQ(host.show(*dashport), S_OK);
    HWND window = mainWindowOf(*dashport);
    platform::user::postMessage(window, WM_APP + 1, 0, 0);  // the layout is ready
    platform::user::runUntilIdle();
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    // Setting a text appends blanks, so the trailing blanks are stripped before comparing. For a
    // text of only blanks, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is erased and "" is returned.
    auto field = [&](const char* path) {
        Variant read;
        Bstr item(path), text("text");
        EXPECT_EQ(support->GetUIItemAttribute(item.get(), text.get(), &read.get()), S_OK);
        std::string shown = read.text();
        shown.erase(shown.find_last_not_of(' ') + 1);
        return shown;
    };
    // The hang-up entry is searched for by command id in each submenu. getMenuState returns -1
    // when a submenu lacks the entry, and the first submenu that has it decides the result.
    auto hangUpGreyed = [&] {
        HMENU bar = platform::user::getMenu(window);
        for (int i = 0; i < platform::user::getMenuItemCount(bar); ++i) {
            const UINT state = platform::user::getMenuState(platform::user::getSubMenu(bar, i),
                                                            ID_HANGUP, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1)) return (state & MF_GRAYED) != 0;
        }
        ADD_FAILURE() << "no hang-up entry";
        return false;
    };
    ASSERT_TRUE(hangUpGreyed());  // offline

    // Each write, then what the window shows: the help field's text and the hang-up entry.
    struct Case {
        const char* path;
        const char* attribute;
        const char* written;
        HRESULT result;
        const char* help;
        bool hangUpGreyed;
    } cases[] = {
        {"dashport.statusbar.help", "text", "Hilfe", S_OK, "Hilfe", true},
        {"pilot.statusbar.help", "text", "pilot", S_OK, "Hilfe", true},
        {"dashport.statusbar.help", "hide", "hidden", S_OK, "Hilfe", true},
        {"dashport.statusbar.help", "bogus", "bogus", hresult(0x80040702), "Hilfe", true},
        {"dashport.statusbar", "text", "short", hresult(0x80040701), "Hilfe", true},
        {"dashport.statusbar.uprof", "text", "ignored", S_OK, "Hilfe", true},
        {"dashport.client.x", "text", "client", S_OK, "Hilfe", true},
        // The notifier area takes any attribute text, whatever the root.
        {"pilot.notifier.news", "anything", "news", S_OK, "Hilfe", true},
        {"pilot.menu.trennen", "enable", "", S_OK, "Hilfe", true},
        {"dashport.menu.nothing", "enable", "", S_OK, "Hilfe", true},
        {"dashport.menu.TRENNEN", "enable", "", S_OK, "Hilfe", false},
        {"dashport.menu.trennen", "check", "", S_OK, "Hilfe", false},
        {"dashport.menu.trennen", "disable", "", S_OK, "Hilfe", true},
    };
    for (const auto& c : cases) {
        Variant value{std::string_view(c.written)};
        Bstr item(c.path), attribute(c.attribute);
        EXPECT_EQ(support->SetUIItemAttribute(item.get(), attribute.get(), value.get()), c.result)
            << c.path << " " << c.attribute;
        EXPECT_EQ(field("dashport.statusbar.help"), c.help) << c.path << " " << c.attribute;
        EXPECT_EQ(hangUpGreyed(), c.hangUpGreyed) << c.path << " " << c.attribute;
    }
    EXPECT_EQ(field("dashport.statusbar.uprof"), "");  // the kernel's user change reads no value

    // Tool tips go to their part, texts keep the blanks that setting appends.
    Bstr clock("dashport.statusbar.clock"), tooltip("tooltip");
    Variant tip{std::string_view("Verbunden seit")};
    EXPECT_EQ(support->SetUIItemAttribute(clock.get(), tooltip.get(), tip.get()), S_OK);
    // The tip is read from part 5 of the status bar child found by id 0xE801.
    EXPECT_EQ(platform::user::statusBarTipText(platform::user::getDlgItem(window, 0xE801), 5),
              "Verbunden seit");
    Variant read;
    Bstr help("dashport.statusbar.help"), text("text");
    EXPECT_EQ(support->GetUIItemAttribute(help.get(), text.get(), &read.get()), S_OK);
    // Read without stripping, the text shows the 100 blanks appended after "Hilfe" when it was
    // set.
    EXPECT_EQ(read.text(), "Hilfe" + std::string(100, ' '));

    Bstr item("dashport.menu.whatever"), status("status");
    // The earlier steps may already have asked the automatic dialer, so only the increase caused
    // by the next write is checked.
    const int askedBefore = host.autoDialer.stateCalls;
    EXPECT_EQ(support->SetUIItemAttribute(item.get(), status.get(), Variant().get()), S_OK);
    // The automatic dialer is asked for its state.
    EXPECT_EQ(host.autoDialer.stateCalls, askedBefore + 1);
}

// Calls that arrive before the window exists are answered and leave no trace in the window
// made later.
TEST_F(ComponentTest, KernelSupportCallsBeforeTheWindowChangeNothing) {
    Host host;
    host.kernel.settings.storeValues["AutoHangup"] = platform::Variant(1);
    host.kernel.settings.storeValues["AutoHangupTimeout"] = platform::Variant(5);
    auto dashport = create();
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    // All three calls succeed even though no window exists yet.
    EXPECT_EQ(support->SetOnlineState(EGUI_ONLINE), S_OK);
    EXPECT_EQ(support->NotifyUpdateCheckReady(), S_OK);
    EXPECT_EQ(support->RestartConnTimer(), S_OK);

    ASSERT_EQ(host.show(*dashport), S_OK);
    platform::user::postMessage(mainWindowOf(*dashport), WM_APP + 1, 0, 0);
    platform::user::runUntilIdle();
    Variant read;
    Bstr item("dashport.statusbar.extra"), text("text");
    EXPECT_EQ(support->GetUIItemAttribute(item.get(), text.get(), &read.get()), S_OK);
    EXPECT_EQ(read.text(), "");  // still offline: the early report was dropped
    ASSERT_EQ(support->SetOnlineState(EGUI_ONLINE), S_OK);
    EXPECT_EQ(support->GetUIItemAttribute(item.get(), text.get(), &read.get()), S_OK);
    // Only the report made after the window exists takes effect, and the extra field then begins
    // with "IP".
    EXPECT_EQ(read.text().substr(0, 2), "IP");
}

// Script names resolve case-insensitively: "getmainwindow" finds the method. Dispatch ids belong
// to each interface. kFirstMethodDispid + 1 is GetMainWindow on IUIDashport, while the same
// kFirstMethodDispid invoked on IUIKernelSupport reaches a method taking an item and an attribute.
TEST_F(ComponentTest, ScriptsReachTheObjectByName) {
    auto dashport = create();
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(dashport.query(IID_IDispatch, dispatch), S_OK);
    char16_t name[] = u"getmainwindow";
    char16_t* names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, kFirstMethodDispid + 1);
    DISPPARAMS none{};
    Variant result;
    // GetMainWindow fails because no show has made a window yet.
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result.get(), nullptr,
                               nullptr),
              E_FAIL);  // no window yet

    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    // The arguments belong to the test. Invoke does not take them over, so the strings are freed
    // with variantClear at the end.
    VARIANT args[2]{};  // reverse order: attribute, item
    args[0].vt = VT_BSTR;
    args[0].bstrVal = platform::allocBstr("text");
    args[1].vt = VT_BSTR;
    args[1].bstrVal = platform::allocBstr("dashport.statusbar.clock");
    // The fields are the arguments, no named-argument ids, two arguments, and zero named ones.
    DISPPARAMS params{args, nullptr, 2, 0};
    EXPECT_EQ(support->Invoke(kFirstMethodDispid, IID_NULL, 0, DISPATCH_METHOD, &params,
                              &result.get(), nullptr, nullptr),
              S_OK);
    // Without a window, the clock text reads as an empty string, the same as the direct call in
    // the item-attribute cases.
    EXPECT_EQ(platform::describeVariant(result.get()), "VT_BSTR \"\"");
    platform::variantClear(args[0]);
    platform::variantClear(args[1]);
}

// The layout page can end the window (WM_CLOSE) while online; the kernel then shows it again.
// The new window starts in the unknown state, so the kernel's next report takes effect in the
// status bar and the menus alike.
TEST_F(ComponentTest, AWindowShownAgainAfterItEndedTakesTheNextOnlineState) {
    Host host;
    auto dashport = create();
    ComPtr<IUIKernelSupport> support;
    ASSERT_EQ(dashport.query(IID_IUIKernelSupport, support), S_OK);
    auto extraField = [&] {
        Variant read;
        Bstr item("dashport.statusbar.extra"), text("text");
        EXPECT_EQ(support->GetUIItemAttribute(item.get(), text.get(), &read.get()), S_OK);
        return read.text();
    };
    auto hangUpEnabled = [&](HWND window) {
        HMENU bar = platform::user::getMenu(window);
        for (int i = 0; i < platform::user::getMenuItemCount(bar); ++i) {
            const UINT state = platform::user::getMenuState(platform::user::getSubMenu(bar, i),
                                                            ID_HANGUP, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1)) return (state & MF_GRAYED) == 0;
        }
        ADD_FAILURE() << "no hang-up entry";
        return false;
    };
    // Each call hands the host objects over again and marks the layout ready. The window it
    // returns is the one that exists after that show.
    auto showReady = [&] {
        EXPECT_EQ(host.show(*dashport), S_OK);
        HWND window = mainWindowOf(*dashport);
        platform::user::postMessage(window, WM_APP + 1, 0, 0);  // the layout is ready
        platform::user::runUntilIdle();
        return window;
    };

    HWND first = showReady();
    ASSERT_EQ(support->SetOnlineState(EGUI_ONLINE), S_OK);
    EXPECT_EQ(extraField().substr(0, 2), "IP");
    EXPECT_TRUE(hangUpEnabled(first));
    // Posting WM_CLOSE and running the loop ends the first window while the component itself lives
    // on.
    platform::user::postMessage(first, WM_CLOSE, 0, 0);
    platform::user::runUntilIdle();
    ASSERT_FALSE(platform::user::isWindow(first));

    HWND second = showReady();
    ASSERT_NE(second, nullptr);
    // On the new window the field is empty and the hang-up entry is greyed. Only the next
    // SetOnlineState brings back the online display.
    EXPECT_EQ(extraField().substr(0, 2), "");
    EXPECT_FALSE(hangUpEnabled(second));
    ASSERT_EQ(support->SetOnlineState(EGUI_ONLINE), S_OK);
    EXPECT_EQ(extraField().substr(0, 2), "IP");
    EXPECT_TRUE(hangUpEnabled(second));
}

// A script host passes its objects as arguments and keeps its own references: showing twice
// through IDispatch leaves every host object with the references the component holds, and the
// last release gives them all back.
TEST_F(ComponentTest, ShowingTwiceThroughDispatchKeepsTheReferencesInBalance) {
    Host host;
    {
        auto dashport = create();
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(dashport.query(IID_IDispatch, dispatch), S_OK);
        // The test does not add references before invoking, just as a script host keeps its own.
        // Any count above 1 is therefore a reference the component took itself.
        VARIANT args[5]{};  // reverse order: topWindow, autodialer, dialer, profile, kernel
        args[0].vt = VT_I4;
        args[0].lVal = 1;
        // In reverse order, args[1] is the automatic dialer and args[4] is the kernel.
        IUnknown* objects[] = {&host.autoDialer, &host.dialer, &host.profile, &host.kernel};
        for (int i = 0; i < 4; ++i) {
            args[i + 1].vt = VT_UNKNOWN;
            args[i + 1].punkVal = objects[i];
        }
        DISPPARAMS params{args, nullptr, 5, 0};
        auto show = [&] {
            // No result variant is passed, because ShowDashport returns nothing that is read here.
            return dispatch->Invoke(kFirstMethodDispid, IID_NULL, 0, DISPATCH_METHOD, &params,
                                    nullptr, nullptr, nullptr);
        };
        ASSERT_EQ(show(), S_OK);
        const ULONG held[] = {host.kernel.refs, host.profile.refs, host.dialer.refs,
                              host.autoDialer.refs};
        for (ULONG refs : held) EXPECT_GE(refs, 2u);  // the test's own and the component's
        // With the log cleared after the first show, each of the two repeated shows adds one
        // notification and leaves every count where it was.
        fake::events().clear();
        ASSERT_EQ(show(), S_OK);
        ASSERT_EQ(show(), S_OK);
        EXPECT_EQ(host.kernel.refs, held[0]);
        EXPECT_EQ(host.profile.refs, held[1]);
        EXPECT_EQ(host.dialer.refs, held[2]);
        EXPECT_EQ(host.autoDialer.refs, held[3]);
        EXPECT_EQ(fake::events().count("notify 9 VT_I4 0"), 2);
    }
    for (ULONG refs : {host.kernel.refs.load(), host.profile.refs.load(), host.dialer.refs.load(),
                       host.autoDialer.refs.load()})
        EXPECT_EQ(refs, 1u);
}

// This test runs without the fixture, so there is no root and no registration. Only the component
// library is copied into an empty folder, so loading it must fail.
TEST(ComponentLoad, RefusesToLoadWithoutItsResourceLibrary) {
    fs::path folder = fs::temp_directory_path() / ("dashport-load-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(builtLibrary("libguidashport.so"), folder / "libguidashport.so");
    std::string error, debugText;
    // The capture callback refers to a local string. It is removed right after the load, so later
    // debug output never reaches that string after it is gone.
    platform::setDebugOutputCapture([&](std::string_view text) { debugText += text; });
    platform::Library alone = platform::Library::load((folder / "libguidashport.so").string(), &error);
    platform::setDebugOutputCapture(nullptr);
    EXPECT_FALSE(alone.isLoaded());
    EXPECT_FALSE(error.empty());
    // The component's own text names the library it misses.
    EXPECT_NE(debugText.find("Die Resourcen-DLL " + (folder / "guidp_res.so").string() +
                             " kann nicht geladen werden."),
              std::string::npos)
        << debugText;

    // Once the resource library is copied next to the component, the same load succeeds. The
    // library is unloaded before the folder is removed.
    fs::copy_file(builtLibrary("guidp_res.so"), folder / "guidp_res.so");
    platform::Library withResources =
        platform::Library::load((folder / "libguidashport.so").string(), &error);
    EXPECT_TRUE(withResources.isLoaded()) << error;
    withResources.unload();
    fs::remove_all(folder);
}

}  // namespace
