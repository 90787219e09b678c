/*
 * Exercises the in-process server runtime end to end: finding a class through the registry's
 * InprocServer32 default value, loading the server library, creating plain and aggregated objects,
 * registering and unregistering a server, and unloading idle servers. Each test gets a fresh
 * temporary directory as the root in SetUp, so hives written by registerServer or registerClass
 * land there and are removed in TearDown. Whether a library is still mapped is checked with dlopen
 * itself, apart from the runtime's own count. Fixture libraries are found under the lib directory
 * of DASHPORT_BUILD_DIR, which SetUp requires.
 */
#include "platform/com/runtime.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/tests/outer_object.h"
#include "platform/registry/registry.h"
#include "platform/system/roots.h"
#include "tests/fixtures/com_server.h"

namespace platform::com {
namespace {

namespace fs = std::filesystem;
using platform::testing::OuterObject;

// A class id that the fixture server does not serve; tests register it by hand to point at
// missing, non-server or fixture libraries.
constexpr CLSID kUnregistered =
    makeGuid(0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55});

// Yields an empty string when DASHPORT_BUILD_DIR is unset; std::filesystem::canonical throws if
// the library file does not exist.
std::string fixturePath(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return build ? fs::canonical(fs::path(build) / "lib" / name).string() : std::string();
}

bool isInProcess(const std::string& path) {
    // RTLD_NOLOAD returns a handle only for a library already loaded and raises its count, so the
    // handle is closed again so that the probe itself never keeps the library mapped.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Builds the key "CLSID\\<formatted guid>\\InprocServer32", whose default value the tests read or
// write as the server path.
std::string serverKey(const CLSID& clsid) {
    return "CLSID\\" + formatGuid(clsid) + "\\InprocServer32";
}

// ASSERT_* inside a void helper only leaves the helper, so a failed registration here does not
// stop the calling test by itself.
void registerClass(const CLSID& clsid, const std::string& libraryPath) {
    registry::Key key;
    ASSERT_EQ(registry::createKey(registry::Root::ClassesRoot, serverKey(clsid), key),
              registry::Status::Ok);
    ASSERT_EQ(registry::setValue(key, "", registry::Value::string(libraryPath)),
              registry::Status::Ok);
}

// Each test gets its own root, so registrations never leave the test.
class RuntimeTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, which is why it writes into pattern's own buffer; the
    // root is set before unloading so the runtime works against this test's directory.
    void SetUp() override {
        ASSERT_NE(std::getenv("DASHPORT_BUILD_DIR"), nullptr) << "run through CTest";
        std::string pattern = (fs::temp_directory_path() / "dashport-com-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        setRoot(root_);
        serverPath_ = fixturePath("fixture_com_server.so");
        // Servers that earlier tests left unused go first.
        freeUnusedLibraries();
    }
    // Idle servers are unloaded while the root is still set; remove_all takes an error_code so a
    // leftover directory cannot throw during teardown.
    void TearDown() override {
        freeUnusedLibraries();
        setRoot({});
        std::error_code error;
        fs::remove_all(root_, error);
    }

    fs::path root_;
    std::string serverPath_;
};

TEST_F(RuntimeTest, UnregisteredClassIsReported) {
    void* object = &object;
    // The out-pointer starts non-null (its own address) so the check below proves createInstance
    // clears it on failure.
    EXPECT_EQ(createInstance(kUnregistered, nullptr, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // A registration whose library path is empty still counts as not registered.
    registerClass(kUnregistered, "");
    EXPECT_EQ(createInstance(kUnregistered, nullptr, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(createInstance(kUnregistered, nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(RuntimeTest, MissingServerLibraryIsReported) {
    const std::string missing = (root_ / "no_such_server.so").string();
    registerClass(kUnregistered, missing);
    void* object = &object;
    // A path that cannot be loaded maps to CO_E_DLLNOTFOUND, and lastLoadError must name that
    // path.
    EXPECT_EQ(createInstance(kUnregistered, nullptr, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(lastLoadError().find(missing), std::string::npos) << lastLoadError();
    EXPECT_EQ(registerServer(missing), CO_E_DLLNOTFOUND);
}

TEST_F(RuntimeTest, LibraryWithoutServerEntriesIsReported) {
    // The library loads but exports no server entries, so both creation and registration report
    // CO_E_ERRORINDLL, naming the missing symbol.
    const std::string notAServer = fixturePath("fixture_attach_ok.so");
    registerClass(kUnregistered, notAServer);
    void* object = &object;
    EXPECT_EQ(createInstance(kUnregistered, nullptr, IID_IUnknown, &object), CO_E_ERRORINDLL);
    EXPECT_NE(lastLoadError().find("DllGetClassObject"), std::string::npos) << lastLoadError();
    EXPECT_EQ(registerServer(notAServer), CO_E_ERRORINDLL);
    EXPECT_NE(lastLoadError().find("DllRegisterServer"), std::string::npos) << lastLoadError();
    // Without a can-unload entry it stays loaded.
    freeUnusedLibraries();
    EXPECT_TRUE(isInProcess(notAServer));
}

TEST_F(RuntimeTest, RegisterServerWritesTheClassIntoThisRoot) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    EXPECT_EQ(registry::readString(registry::Root::ClassesRoot, serverKey(CLSID_FixtureNumber), ""),
              serverPath_);
    // The ClassesRoot hive file must be written under root_, and rfind(prefix, 0) == 0 checks that
    // its path starts with the root.
    EXPECT_TRUE(fs::exists(root_ / "machine" / "registry" / "HKCR.reg"));
    EXPECT_EQ(registry::hiveFile(registry::Root::ClassesRoot).string().rfind(root_.string(), 0),
              0u);

    ASSERT_EQ(unregisterServer(serverPath_), S_OK);
    // After unregistering, the default value is gone, so creation falls back to
    // REGDB_E_CLASSNOTREG.
    EXPECT_FALSE(
        registry::readString(registry::Root::ClassesRoot, serverKey(CLSID_FixtureNumber), ""));
    void* object = &object;
    EXPECT_EQ(createInstance(CLSID_FixtureNumber, nullptr, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(RuntimeTest, ARegistrationThatFailsHalfWayLeavesNothingBehind) {
    // The variable makes the fixture server fail partway through registration; it is removed at
    // once so later tests register normally, and neither the CLSID key nor a hive file may remain.
    ASSERT_EQ(setenv("FIXTURE_REGISTRATION_FAILS", "1", 1), 0);
    const HRESULT failed = registerServer(serverPath_);
    unsetenv("FIXTURE_REGISTRATION_FAILS");
    EXPECT_EQ(failed, SELFREG_E_CLASS);
    registry::Key key;
    EXPECT_EQ(registry::openKey(registry::Root::ClassesRoot, "CLSID", key),
              registry::Status::NotFound);
    EXPECT_FALSE(fs::exists(root_ / "machine" / "registry" / "HKCR.reg"));
}

TEST_F(RuntimeTest, CreatesThroughTheServerLibrary) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    ComPtr<IFixtureNumber> number;
    ASSERT_EQ(createInstance(CLSID_FixtureNumber, nullptr, IID_IFixtureNumber, number.outVoid()),
              S_OK);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->SetNumber(41), S_OK);
    int32_t read = 0;
    EXPECT_EQ(number->GetNumber(&read), S_OK);
    EXPECT_EQ(read, 41);

    ComPtr<IUnknown> other;
    // A created object that lacks the asked interface yields E_NOINTERFACE and leaves the pointer
    // empty.
    EXPECT_EQ(createInstance(CLSID_FixtureNumber, nullptr, IID_IClassFactory, other.outVoid()),
              E_NOINTERFACE);
    EXPECT_FALSE(other);
}

TEST_F(RuntimeTest, ClassObjectServesOnlyItsClass) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    registerClass(kUnregistered, serverPath_);
    void* object = &object;
    // The class is registered to the fixture library, but the library's class object refuses it,
    // giving CLASS_E_CLASSNOTAVAILABLE and a null result.
    EXPECT_EQ(getClassObject(kUnregistered, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getClassObject(CLSID_FixtureNumber, IID_IClassFactory, factory.outVoid()), S_OK);
    EXPECT_TRUE(factory);
}

TEST_F(RuntimeTest, CreatesAggregatedThroughTheServerLibrary) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    OuterObject outer;
    void* refused = &refused;
    // With an outer object only IUnknown may be asked for; any other interface is refused with
    // CLASS_E_NOAGGREGATION.
    EXPECT_EQ(createInstance(CLSID_FixtureNumber, outer.identity(), IID_IFixtureNumber, &refused),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);

    // The inner object's non-delegating IUnknown is stored in outer.inner, after which OuterObject
    // forwards unknown interfaces to it.
    ASSERT_EQ(createInstance(CLSID_FixtureNumber, outer.identity(), IID_IUnknown,
                             reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    IFixtureNumber* number = nullptr;
    // The inner object answers, but its reference goes to the outer: outer.references moves from 1
    // to 2.
    ASSERT_EQ(outer.QueryInterface(IID_IFixtureNumber, reinterpret_cast<void**>(&number)), S_OK);
    EXPECT_EQ(outer.references, 2u);
    IUnknown* identity = nullptr;
    // Asking the inner interface for IUnknown must return the outer's identity, proving it
    // delegates.
    ASSERT_EQ(number->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, outer.identity());
    identity->Release();
    number->Release();
    // Trace: identity and number each drop one reference from the outer (3 to 1), and this last
    // Release reaches 0, so OuterObject releases the inner object and nulls inner.
    outer.Release();
    EXPECT_EQ(outer.inner, nullptr);
}

TEST_F(RuntimeTest, UnloadsTheServerOnlyWhenItsObjectsAreGone) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    // Registration loaded the fixture server; other servers may still be counted, so later checks
    // are relative to before.
    const size_t before = loadedServerCount();
    ASSERT_GE(before, 1u);
    ASSERT_TRUE(isInProcess(serverPath_));

    ComPtr<IFixtureNumber> number;
    ASSERT_EQ(createInstance(CLSID_FixtureNumber, nullptr, IID_IFixtureNumber, number.outVoid()),
              S_OK);
    EXPECT_EQ(loadedServerCount(), before);
    // A live object keeps its server loaded through freeUnusedLibraries.
    freeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), before);
    EXPECT_TRUE(isInProcess(serverPath_));

    number.reset();
    freeUnusedLibraries();
    // With its only object gone the server is unloaded, both in the runtime's count and in the
    // process.
    EXPECT_EQ(loadedServerCount(), before - 1);
    EXPECT_FALSE(isInProcess(serverPath_));

    // The next creation loads it again.
    ASSERT_EQ(createInstance(CLSID_FixtureNumber, nullptr, IID_IFixtureNumber, number.outVoid()),
              S_OK);
    EXPECT_EQ(loadedServerCount(), before);
    number.reset();
}

TEST_F(RuntimeTest, ServerLockKeepsTheServerLoaded) {
    ASSERT_EQ(registerServer(serverPath_), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_FixtureNumber, IID_IClassFactory, factory.outVoid()), S_OK);
    // The lock keeps the server loaded after the last factory reference is dropped; the raw
    // pointer is kept to release the lock below.
    ASSERT_EQ(factory->LockServer(1), S_OK);
    IClassFactory* locked = factory.get();
    factory.reset();
    freeUnusedLibraries();
    EXPECT_TRUE(isInProcess(serverPath_));
    // The factory lives as long as its module, so the lock can be taken back through it.
    EXPECT_EQ(locked->LockServer(0), S_OK);
    freeUnusedLibraries();
    EXPECT_FALSE(isInProcess(serverPath_));
}

}  // namespace
}  // namespace platform::com
