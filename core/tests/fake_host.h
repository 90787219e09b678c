#pragma once
// Host objects for component tests: they count their references and the calls made on them,
// and can be told to refuse their interface or fail their calls. Releases, kernel calls and
// whatever a test adds go to one event log, so that tests can check their order.

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "idl/kernel.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/strings/bstr.h"

namespace fake {

class EventLog {
public:
    void add(std::string event) {
        std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
    }
    // Returns a copy taken under the lock, so callers can iterate it while other threads keep
    // adding.
    std::vector<std::string> all() const {
        std::lock_guard guard(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard guard(mutex_);
        events_.clear();
    }
    // Counts exact matches only; matching by prefix is done by the fixture's EventsStartingWith.
    long count(const std::string& event) const {
        std::lock_guard guard(mutex_);
        return std::count(events_.begin(), events_.end(), event);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// Function-local static: one log per process, built on first use and shared by every fake and
// every test.
inline EventLog& events() {
    static EventLog log;
    return log;
}

inline platform::ModuleCounter& objects() {
    static platform::ModuleCounter counter;
    return counter;
}

// Counts references without deleting, so tests can read the count after the component let go.
template <typename Interface>
class Counted : public Interface {
public:
    Counted(const IID& iid, const char* name) : iid_(iid), name_(name) {}
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // IUnknown is answered even when refuse is set, so a component can still take a reference;
        // only the object's own interface and those from other() are refused.
        if (iid == IID_IUnknown || (iid == iid_ && !refuse)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        // other() is asked only when neither IUnknown nor the own interface matched, and not at
        // all while refuse is set.
        if (void* found = refuse ? nullptr : other(iid)) {
            *object = found;
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Logs before lowering the count, so every release appears in the log, including the one that
    // takes it to zero; the object is owned by the test and is not deleted here.
    ULONG Release() override {
        events().add(std::string("release ") + name_);
        return --refs;
    }

    // Starts at 1 for the test's own reference, so a component that has given back everything
    // leaves it at 1 again.
    std::atomic<ULONG> refs{1};
    bool refuse = false;

protected:
    // For objects that answer further interfaces of their own.
    virtual void* other(const IID&) { return nullptr; }

private:
    IID iid_;
    const char* name_;
};

// The settings store, with the per-user values it answers for: values live in a map, every
// write is logged as "write NAME VALUE".
class Settings final : public Counted<IKernelSettings> {
public:
    Settings() : Counted(IID_IKernelSettings, "settings") {}
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    // Reads storeValues, not values; the per-user values are reached only through the
    // IUserSettings side. An absent name gives E_FAIL and leaves *value untouched.
    HRESULT Read(uint32_t, BSTR name, VARIANT* value) override {
        auto it = storeValues.find(platform::bstrToUtf8(name));
        if (it == storeValues.end()) return E_FAIL;
        return platform::variantCopy(*value, it->second.get());
    }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT ReadInSection(uint32_t, BSTR section, BSTR name, VARIANT* value) override {
        // Section "Net" with name "Port" is looked up as "Net/Port".
        auto it = sections.find(platform::bstrToUtf8(section) + "/" + platform::bstrToUtf8(name));
        if (it == sections.end()) return E_FAIL;
        return platform::variantCopy(*value, it->second.get());
    }
    HRESULT UserList(uint32_t, VARIANT* users) override {
        if (!userList) return E_FAIL;
        return platform::variantCopy(*users, userList->get());
    }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT Reserved12() override { return E_NOTIMPL; }
    HRESULT DeviceText(BSTR* text) override {
        if (!deviceText) return E_FAIL;
        *text = platform::allocBstr(*deviceText);
        return S_OK;
    }

    // The per-user values; a value that is not there fails its read.
    std::map<std::string, platform::Variant> values;
    // Values of sections, as "SECTION/NAME"; a value that is not there fails its read.
    std::map<std::string, platform::Variant> sections;
    // Values read through the store itself ("AutoHangup"); a value that is not there fails.
    std::map<std::string, platform::Variant> storeValues;
    // The user list and the device text; none fails the call.
    std::optional<platform::Variant> userList;
    std::optional<std::string> deviceText;
    // When set, Write still counts and logs the attempt but stores nothing and returns E_FAIL.
    bool failWrites = false;
    // Counts every Write call, failed ones included.
    int writes = 0;

private:
    // Answers IUserSettings without a count of its own: QueryInterface, AddRef and Release go to
    // the owning Settings, so its references show in the owner's refs and log as "release
    // settings".
    struct UserValues final : IUserSettings {
        explicit UserValues(Settings& owner) : owner(owner) {}
        HRESULT QueryInterface(const IID& iid, void** object) override {
            return owner.QueryInterface(iid, object);
        }
        ULONG AddRef() override { return owner.AddRef(); }
        ULONG Release() override { return owner.Release(); }
        HRESULT Reserved1() override { return E_NOTIMPL; }
        HRESULT Reserved2() override { return E_NOTIMPL; }
        HRESULT Reserved3() override { return E_NOTIMPL; }
        HRESULT Reserved4() override { return E_NOTIMPL; }
        HRESULT Reserved5() override { return E_NOTIMPL; }
        HRESULT Read(uint32_t, BSTR name, VARIANT* value) override {
            auto it = owner.values.find(platform::bstrToUtf8(name));
            if (it == owner.values.end()) return E_FAIL;
            return platform::variantCopy(*value, it->second.get());
        }
        HRESULT Write(uint32_t, BSTR name, VARIANT value) override {
            ++owner.writes;
            const std::string text = platform::bstrToUtf8(name);
            // Logged before failWrites is checked, so a refused write still appears in the log.
            events().add("write " + text + " " + platform::describeVariant(value));
            if (owner.failWrites) return E_FAIL;
            // operator[] creates the entry on the first write of a name, so a later Read of that
            // name succeeds.
            platform::variantCopy(owner.values[text].get(), value);
            return S_OK;
        }
        Settings& owner;
    };

    void* other(const IID& iid) override {
        // QueryInterface on Settings for IID_IUserSettings returns the inner object, and its
        // AddRef raises the Settings count.
        return iid == IID_IUserSettings ? static_cast<IUserSettings*>(&userValues_) : nullptr;
    }

    UserValues userValues_{*this};
};

// The kernel logs its calls as "start APPLICATION ARGUMENTS" and "notify CODE VALUE".
class Kernel final : public Counted<IKernel> {
public:
    Kernel() : Counted(IID_IKernel, "kernel") {}
    HRESULT StartApplication(BSTR application, BSTR arguments) override {
        events().add("start " + platform::bstrToUtf8(application) + " " +
                     platform::bstrToUtf8(arguments));
        return S_OK;
    }
    HRESULT Notify(int32_t code, VARIANT value) override {
        events().add("notify " + std::to_string(code) + " " + platform::describeVariant(value));
        return S_OK;
    }
    // Each call is counted, even a failing one. On success the settings gain one reference for the
    // caller, and user key 7 is returned, the same key the fixture puts in HostObjects.
    HRESULT GetSettings(IUnknown** object, uint32_t* userKey) override {
        ++getSettingsCalls;
        if (failGetSettings) return E_FAIL;
        settings.AddRef();
        *object = &settings;
        *userKey = 7;
        return S_OK;
    }
    HRESULT QueryState() override { return state; }

    Settings settings;
    HRESULT state = 1;
    bool failGetSettings = false;
    int getSettingsCalls = 0;
};

class Profile final : public Counted<IAccessModeProfile> {
public:
    Profile() : Counted(IID_IAccessModeProfile, "profile") {}
    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT CurrentProfileName(BSTR* name) override { return answer(current, name); }
    HRESULT SelectProfile(BSTR name) override {
        selected.push_back(platform::bstrToUtf8(name));
        return selectResult;
    }
    HRESULT ProfileName(BSTR* name) override { return answer(profileName, name); }
    // Restarts at the first name, then behaves as NextProfileName does.
    HRESULT FirstProfileName(BSTR* name) override {
        nextName = 0;
        return NextProfileName(name);
    }
    // With names {"a", "b"}, the calls give "a", then "b", then S_FALSE with *name untouched.
    HRESULT NextProfileName(BSTR* name) override {
        if (nextName >= names.size()) return S_FALSE;
        *name = platform::allocBstr(names[nextName++]);
        return S_OK;
    }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT ReadProperty(BSTR name, VARIANT* value) override {
        auto it = properties.find(platform::bstrToUtf8(name));
        if (it == properties.end()) return E_FAIL;
        return platform::variantCopy(*value, it->second.get());
    }
    // Only reports whether enumeration may start; FirstProfileName does not look at enumerates.
    HRESULT StartEnumeration() override { return enumerates ? S_OK : E_FAIL; }

    // Names; none fails the call.
    std::optional<std::string> current;
    std::optional<std::string> profileName;
    // The enumeration, when it starts, gives these names and then S_FALSE.
    bool enumerates = false;
    std::vector<std::string> names;
    std::map<std::string, platform::Variant> properties;
    // Fails by default, so a test that wants the selection to succeed sets S_OK; every requested
    // name is recorded in selected either way.
    HRESULT selectResult = E_FAIL;
    std::vector<std::string> selected;

private:
    static HRESULT answer(const std::optional<std::string>& text, BSTR* out) {
        if (!text) return E_FAIL;
        *out = platform::allocBstr(*text);
        return S_OK;
    }
    size_t nextName = 0;
};

class Dialer final : public Counted<IDialer> {
public:
    Dialer() : Counted(IID_IDialer, "dialer") {}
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
    // Every call is counted. When trafficResult is a failure, the outputs are left untouched; any
    // success code is returned as it stands after the four counters are copied out.
    HRESULT TrafficCounters(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) override {
        ++trafficCalls;
        if (FAILED(trafficResult)) return trafficResult;
        *a = counters[0];
        *b = counters[1];
        *c = counters[2];
        *d = counters[3];
        return trafficResult;
    }

    // Fails by default, so unless a test sets a result the dialer reports no traffic.
    HRESULT trafficResult = E_FAIL;
    uint32_t counters[4] = {};
    int trafficCalls = 0;
};

class AutoDialer final : public Counted<IAutoDialer> {
public:
    AutoDialer() : Counted(IID_IAutoDialer, "autodialer") {}
    HRESULT Switch(int32_t, int32_t) override { return S_OK; }
    HRESULT Action() override { return S_OK; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    // Counts each poll and returns the stored state unchanged.
    HRESULT State() override {
        ++stateCalls;
        return state;
    }
    int stateCalls = 0;
    HRESULT state = kAutoDialerOff;
};

}  // namespace fake
