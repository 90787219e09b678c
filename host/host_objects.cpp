/*
 * Implements the five COM objects the kernel hands the component: kernel, settings, profile,
 * dialer and automatic dialer. Each derives from HostObject, which ties it to one Kernel and the
 * shared counter, and answers IUnknown through the root's outer helpers, which ask its
 * findInterface for each IID. Every method first writes a call or read to the transcript, then
 * reads or changes state held on the Kernel. The settings object also carries a second face for
 * the per-user interface. The Create functions build objects with nothrow new and give a null
 * pointer when allocation fails.
 */
#include "host/host_objects.h"

#include <cstdint>
#include <new>

#include "host/kernel.h"
#include "host/transcript.h"
#include "platform/com/object.h"
#include "platform/strings/bstr.h"

using platform::ComPtr;
using platform::bstrToUtf8;

namespace {

// Shared by every host object through the HostObject constructor.
platform::ModuleCounter hostObjects;

// Common base: one object of the kernel, counted, with the interfaces it lists.
class HostObject : public platform::ComObjectRoot {
public:
    // Holds the kernel by reference, so the kernel must outlive every reference to the object.
    explicit HostObject(Kernel& kernel) : ComObjectRoot(nullptr, hostObjects), kernel_(kernel) {}

protected:
    Kernel& kernel_;
};

// Pasted into each object class so that every interface of an object answers QueryInterface,
// AddRef and Release through the same root, with one identity and one count.
#define HOST_OBJECT_UNKNOWN                                                 \
    HRESULT QueryInterface(const IID& iid, void** object) override {       \
        return outerQuery(iid, object);                                     \
    }                                                                       \
    ULONG AddRef() override { return outerAddRef(); }                       \
    ULONG Release() override { return outerRelease(); }

// AddRef, then adopt: the ComPtr owns the reference taken here and does not add another.
template <typename T>
ComPtr<T> make(T* object) {
    object->AddRef();
    return ComPtr<T>::adopt(object);
}

std::string userKeyText(uint32_t userKey) { return std::to_string(userKey); }

// A null out pointer gives E_POINTER; otherwise the caller owns the allocated BSTR.
HRESULT setOut(BSTR* out, const std::string& text) {
    if (!out) return E_POINTER;
    *out = platform::allocBstr(text);
    return S_OK;
}

class KernelObject final : public HostObject, public IKernel {
public:
    using HostObject::HostObject;
    HOST_OBJECT_UNKNOWN

    HRESULT StartApplication(BSTR application, BSTR arguments) override {
        transcript().Call("kernel", "StartApplication", Join({Quoted(application), Quoted(arguments)}));
        kernel_.StartApplication(bstrToUtf8(application), bstrToUtf8(arguments));
        return S_OK;
    }
    HRESULT Notify(int32_t code, VARIANT value) override {
        transcript().Call("kernel", "Notify", Join({std::to_string(code), platform::describeVariant(value)}));
        // The four codes are checked one by one, so each runs only its own action; any other code
        // is still logged and answered S_OK.
        if (code == kNotifyConnect) kernel_.Dial();
        if (code == kNotifyHangUp) kernel_.HangUp();
        if (code == kNotifyEndRequest) kernel_.RequestEnd();
        if (code == kNotifyWindowShown) kernel_.WindowShown();
        return S_OK;
    }
    // Hands back the kernel's settings object with one added reference, which the caller must
    // release, and the current user's key.
    HRESULT GetSettings(IUnknown** settings, uint32_t* userKey) override {
        transcript().Read("kernel", "GetSettings");
        if (!settings || !userKey) return E_POINTER;
        *settings = kernel_.settingsObject.get();
        (*settings)->AddRef();
        *userKey = kernel_.users.CurrentUserKey();
        return S_OK;
    }
    HRESULT QueryState() override {
        transcript().Read("kernel", "QueryState");
        // The kernel's value is returned as the HRESULT itself, so the default 1 reaches the
        // caller as S_FALSE.
        return kernel_.queryState;
    }

private:
    void* findInterface(const IID& iid) override {
        return iid == IID_IKernel ? static_cast<IKernel*>(this) : nullptr;
    }
};

class SettingsObject final : public HostObject, public IKernelSettings {
public:
    // userValues_ keeps a reference back to this object; findInterface hands out its address for
    // IID_IUserSettings.
    explicit SettingsObject(Kernel& kernel) : HostObject(kernel), userValues_(*this) {}
    HOST_OBJECT_UNKNOWN

    HRESULT Read(uint32_t userKey, BSTR name, VARIANT* value) override {
        transcript().Read("settings", "Read", Join({userKeyText(userKey), Quoted(name)}));
        return readValue(userKey, bstrToUtf8(name), value);
    }
    HRESULT ReadInSection(uint32_t userKey, BSTR section, BSTR name, VARIANT* value) override {
        transcript().Read("settings", "ReadInSection",
                          Join({userKeyText(userKey), Quoted(section), Quoted(name)}));
        // Section and name are joined with a slash, so section "net" and name "proxy" read the
        // user value "net/proxy".
        return readValue(userKey, bstrToUtf8(section) + "/" + bstrToUtf8(name), value);
    }
    HRESULT UserList(uint32_t userKey, VARIANT* users) override {
        transcript().Read("settings", "UserList", userKeyText(userKey));
        if (!users) return E_POINTER;
        // The out VARIANT is cleared before it takes the store's user list as one BSTR.
        platform::variantClear(*users);
        users->vt = VT_BSTR;
        users->bstrVal = platform::allocBstr(kernel_.users.UserListText());
        return S_OK;
    }
    HRESULT DeviceText(BSTR* text) override {
        transcript().Read("settings", "DeviceText");
        return setOut(text, kernel_.deviceText);
    }
    // Placeholder slots of the interface; each answers E_NOTIMPL.
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT Reserved12() override { return E_NOTIMPL; }

private:
    // The per-user values: a second face of the settings store, with the store's identity.
    struct UserValues final : IUserSettings {
        explicit UserValues(SettingsObject& owner) : owner(owner) {}
        // Every IUnknown call goes to the owner, so a query on either face finds both interfaces
        // and both faces share the owner's single count.
        HRESULT QueryInterface(const IID& iid, void** object) override {
            return owner.QueryInterface(iid, object);
        }
        ULONG AddRef() override { return owner.AddRef(); }
        ULONG Release() override { return owner.Release(); }
        HRESULT Read(uint32_t userKey, BSTR name, VARIANT* value) override {
            transcript().Read("user", "Read", Join({userKeyText(userKey), Quoted(name)}));
            return owner.readValue(userKey, bstrToUtf8(name), value);
        }
        HRESULT Write(uint32_t userKey, BSTR name, VARIANT value) override {
            transcript().Call("user", "Write", Join({userKeyText(userKey), Quoted(name),
                                                     platform::describeVariant(value)}));
            // E_FAIL when the user store refuses the value.
            return owner.kernel_.users.Write(userKey, bstrToUtf8(name), value) ? S_OK : E_FAIL;
        }
        HRESULT Reserved1() override { return E_NOTIMPL; }
        HRESULT Reserved2() override { return E_NOTIMPL; }
        HRESULT Reserved3() override { return E_NOTIMPL; }
        HRESULT Reserved4() override { return E_NOTIMPL; }
        HRESULT Reserved5() override { return E_NOTIMPL; }
        SettingsObject& owner;
    };

    // Shared by both faces' Read. The output is cleared before the lookup, so a failed read leaves
    // no old contents in it; a found value comes back through variantCopy, whose result is
    // returned.
    HRESULT readValue(uint32_t userKey, const std::string& name, VARIANT* value) {
        if (!value) return E_POINTER;
        platform::Variant stored;
        platform::variantClear(*value);
        if (!kernel_.users.Read(userKey, name, stored)) return E_FAIL;
        return platform::variantCopy(*value, stored.get());
    }
    void* findInterface(const IID& iid) override {
        if (iid == IID_IKernelSettings) return static_cast<IKernelSettings*>(this);
        // The nested member forwards its IUnknown to this object, so the per-user face keeps the
        // store's identity.
        if (iid == IID_IUserSettings) return static_cast<IUserSettings*>(&userValues_);
        return nullptr;
    }

    UserValues userValues_;
};

class ProfileObject final : public HostObject, public IAccessModeProfile {
public:
    using HostObject::HostObject;
    HOST_OBJECT_UNKNOWN

    HRESULT CurrentProfileName(BSTR* name) override {
        transcript().Read("profile", "CurrentProfileName");
        // CurrentProfileName and ProfileName give the same value, the kernel's current profile.
        return setOut(name, kernel_.profiles.current);
    }
    HRESULT SelectProfile(BSTR name) override {
        transcript().Call("profile", "SelectProfile", Quoted(name));
        // Only a name already in the list is accepted, "Standard" by default; any other gives
        // E_FAIL and leaves the current profile unchanged.
        std::string wanted = bstrToUtf8(name);
        for (const auto& p : kernel_.profiles.names) {
            if (p != wanted) continue;
            kernel_.profiles.current = p;
            return S_OK;
        }
        return E_FAIL;
    }
    HRESULT ProfileName(BSTR* name) override {
        transcript().Read("profile", "ProfileName");
        return setOut(name, kernel_.profiles.current);
    }
    HRESULT FirstProfileName(BSTR* name) override {
        transcript().Read("profile", "FirstProfileName");
        // The enumeration position lives on the kernel, so this call and StartEnumeration both
        // restart it for every later NextProfileName.
        kernel_.profiles.enumerationPosition = 0;
        return nextName(name);
    }
    HRESULT NextProfileName(BSTR* name) override {
        transcript().Read("profile", "NextProfileName");
        return nextName(name);
    }
    HRESULT ReadProperty(BSTR name, VARIANT* value) override {
        transcript().Read("profile", "ReadProperty", Quoted(name));
        if (!value) return E_POINTER;
        platform::variantClear(*value);
        // Any other property name gives E_FAIL, with the output already cleared.
        if (bstrToUtf8(name) != "i2AccessDeviceType") return E_FAIL;
        const int32_t type = kernel_.profiles.deviceType;
        // A type that fits in 16 bits goes as VT_I2, so 1 gives VT_I2 1; 70000 goes as VT_I4.
        if (type >= INT16_MIN && type <= INT16_MAX) {
            value->vt = VT_I2;
            value->iVal = static_cast<int16_t>(type);
        } else {
            value->vt = VT_I4;
            value->lVal = type;
        }
        return S_OK;
    }
    HRESULT StartEnumeration() override {
        transcript().Read("profile", "StartEnumeration");
        kernel_.profiles.enumerationPosition = 0;
        return S_OK;
    }
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }

private:
    // E_FAIL past the last name.
    HRESULT nextName(BSTR* name) {
        auto& p = kernel_.profiles;
        if (!name) return E_POINTER;
        *name = nullptr;
        if (p.enumerationPosition >= p.names.size()) return E_FAIL;
        return setOut(name, p.names[p.enumerationPosition++]);
    }
    void* findInterface(const IID& iid) override {
        return iid == IID_IAccessModeProfile ? static_cast<IAccessModeProfile*>(this) : nullptr;
    }
};

class DialerObject final : public HostObject, public IDialer {
public:
    using HostObject::HostObject;
    HOST_OBJECT_UNKNOWN

    HRESULT TrafficCounters(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) override {
        transcript().Read("dialer", "TrafficCounters");
        if (!a || !b || !c || !d) return E_POINTER;
        // The kernel's four traffic counters go out in order, the first to `a` and the last to
        // `d`.
        const uint32_t* t = kernel_.dialer.traffic;
        *a = t[0], *b = t[1], *c = t[2], *d = t[3];
        return S_OK;
    }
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

private:
    void* findInterface(const IID& iid) override {
        return iid == IID_IDialer ? static_cast<IDialer*>(this) : nullptr;
    }
};

class AutoDialerObject final : public HostObject, public IAutoDialer {
public:
    using HostObject::HostObject;
    HOST_OBJECT_UNKNOWN

    HRESULT Switch(int32_t on, int32_t reserved) override {
        transcript().Call("autodialer", "Switch", Join({std::to_string(on), std::to_string(reserved)}));
        // The flag tells whether the dialer is on now: the switch turns it the other way.
        kernel_.autoDialerState = on ? kAutoDialerOff : kAutoDialerOn;
        return kernel_.autoDialerState;
    }
    HRESULT Action() override {
        transcript().Call("autodialer", "Action");
        // Only logged; it changes no state.
        return S_OK;
    }
    HRESULT State() override {
        transcript().Read("autodialer", "State");
        // Returns the stored state as the HRESULT, the value Switch last set or the kernel's
        // starting one.
        return kernel_.autoDialerState;
    }
    HRESULT Reserved3() override { return E_NOTIMPL; }

private:
    void* findInterface(const IID& iid) override {
        return iid == IID_IAutoDialer ? static_cast<IAutoDialer*>(this) : nullptr;
    }
};

// With nothrow new a failed allocation yields an empty pointer instead of an exception, which each
// Create function passes on.
template <typename Object, typename Interface>
ComPtr<Interface> create(Kernel& kernel) {
    auto* object = new (std::nothrow) Object(kernel);
    if (!object) return {};
    return make<Interface>(object);
}

}  // namespace

ComPtr<IKernel> CreateKernelObject(Kernel& kernel) { return create<KernelObject, IKernel>(kernel); }

ComPtr<IUnknown> CreateSettingsObject(Kernel& kernel) {
    ComPtr<IKernelSettings> settings = create<SettingsObject, IKernelSettings>(kernel);
    // Given out as IUnknown through the IKernelSettings face; callers query it for either settings
    // interface.
    return ComPtr<IUnknown>(settings.get());
}

ComPtr<IAccessModeProfile> CreateProfileObject(Kernel& kernel) {
    return create<ProfileObject, IAccessModeProfile>(kernel);
}

ComPtr<IDialer> CreateDialerObject(Kernel& kernel) { return create<DialerObject, IDialer>(kernel); }

ComPtr<IAutoDialer> CreateAutoDialerObject(Kernel& kernel) {
    return create<AutoDialerObject, IAutoDialer>(kernel);
}
