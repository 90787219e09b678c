#pragma once
// Host objects for component tests: they count their references and the calls made on them,
// and can be told to refuse their interface or fail their calls.

#include <atomic>

#include "idl/kernel.h"
#include "platform/com/object.h"

namespace fake {

inline platform::ModuleCounter& objects() {
    static platform::ModuleCounter counter;
    return counter;
}

// Counts references without deleting, so tests can read the count after the component let go.
template <typename Interface>
class Counted : public Interface {
public:
    explicit Counted(const IID& iid) : iid_(iid) {}
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || (iid == iid_ && !refuse)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }

    std::atomic<ULONG> refs{1};
    bool refuse = false;

private:
    IID iid_;
};

class Settings final : public Counted<IKernelSettings> {
public:
    Settings() : Counted(IID_IKernelSettings) {}
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Read(uint32_t, BSTR, VARIANT*) override { return E_FAIL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT ReadInSection(uint32_t, BSTR, BSTR, VARIANT*) override { return E_FAIL; }
    HRESULT UserList(uint32_t, VARIANT*) override { return E_FAIL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT Reserved12() override { return E_NOTIMPL; }
    HRESULT DeviceText(BSTR*) override { return E_FAIL; }
};

class Kernel final : public Counted<IKernel> {
public:
    Kernel() : Counted(IID_IKernel) {}
    HRESULT StartApplication(BSTR, BSTR) override { return S_OK; }
    HRESULT Notify(int32_t, VARIANT) override { return S_OK; }
    HRESULT GetSettings(IUnknown** object, uint32_t* userKey) override {
        ++getSettingsCalls;
        if (failGetSettings) return E_FAIL;
        settings.AddRef();
        *object = &settings;
        *userKey = 7;
        return S_OK;
    }
    HRESULT QueryState() override { return 1; }

    Settings settings;
    bool failGetSettings = false;
    int getSettingsCalls = 0;
};

class Profile final : public Counted<IAccessModeProfile> {
public:
    Profile() : Counted(IID_IAccessModeProfile) {}
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT CurrentProfileName(BSTR*) override { return E_FAIL; }
    HRESULT SelectProfile(BSTR) override { return E_FAIL; }
    HRESULT ProfileName(BSTR*) override { return E_FAIL; }
    HRESULT FirstProfileName(BSTR*) override { return E_FAIL; }
    HRESULT NextProfileName(BSTR*) override { return E_FAIL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT ReadProperty(BSTR, VARIANT*) override { return E_FAIL; }
    HRESULT StartEnumeration() override { return E_FAIL; }
};

class Dialer final : public Counted<IDialer> {
public:
    Dialer() : Counted(IID_IDialer) {}
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT Reserved9() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT TrafficCounters(uint32_t*, uint32_t*, uint32_t*, uint32_t*) override { return E_FAIL; }
};

class AutoDialer final : public Counted<IAutoDialer> {
public:
    AutoDialer() : Counted(IID_IAutoDialer) {}
    HRESULT Switch(int32_t, int32_t) override { return S_OK; }
    HRESULT Action() override { return S_OK; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT State() override {
        ++stateCalls;
        return kAutoDialerOff;
    }
    int stateCalls = 0;
};

}  // namespace fake
