#pragma once
// Building blocks of COM servers: the module's object count, reference counting with
// aggregation, and a class factory.

#include <atomic>
#include <new>

#include "platform/com/unknown.h"

namespace platform {

// Counts a server module's live objects and server locks; the module may unload at zero.
class ModuleCounter {
public:
    void lock() { ++count_; }
    void unlock() { --count_; }
    long count() const { return count_; }

private:
    std::atomic<long> count_{0};
};

// Reference counting and identity of one object. An aggregated object hands AddRef, Release
// and QueryInterface of its interfaces to the outer object and keeps its own count on the
// inner (non-delegating) unknown, which only the outer object holds.
class ComObjectRoot {
public:
    ComObjectRoot(IUnknown* outer, ModuleCounter& module)
        : inner_(*this), outer_(outer), module_(module) {
        module_.lock();
    }
    ComObjectRoot(const ComObjectRoot&) = delete;
    ComObjectRoot& operator=(const ComObjectRoot&) = delete;

    IUnknown* innerUnknown() { return &inner_; }

protected:
    virtual ~ComObjectRoot() { module_.unlock(); }

    // The interface pointer for `iid` (IUnknown excluded), or null.
    virtual void* findInterface(const IID& iid) = 0;
    // Runs once when the last reference goes, before the object is deleted.
    virtual void finalRelease() {}

    // For the IUnknown methods of every interface of the object.
    HRESULT outerQuery(const IID& iid, void** object) {
        return outer_ ? outer_->QueryInterface(iid, object) : inner_.QueryInterface(iid, object);
    }
    ULONG outerAddRef() { return outer_ ? outer_->AddRef() : inner_.AddRef(); }
    ULONG outerRelease() { return outer_ ? outer_->Release() : inner_.Release(); }

private:
    struct Inner : IUnknown {
        explicit Inner(ComObjectRoot& owner) : owner(owner) {}
        HRESULT QueryInterface(const IID& iid, void** object) override {
            if (!object) return E_POINTER;
            *object = nullptr;
            if (iid == IID_IUnknown) {
                *object = static_cast<IUnknown*>(this);
                AddRef();
                return S_OK;
            }
            void* found = owner.findInterface(iid);
            if (!found) return E_NOINTERFACE;
            // Every interface pointer is an IUnknown; its AddRef reaches the right count.
            static_cast<IUnknown*>(found)->AddRef();
            *object = found;
            return S_OK;
        }
        ULONG AddRef() override { return ++count; }
        ULONG Release() override {
            ULONG left = --count;
            if (left == 0) {
                count = 1;  // guards against re-entry while the object tears down
                owner.finalRelease();
                delete &owner;
            }
            return left;
        }
        ComObjectRoot& owner;
        std::atomic<ULONG> count{0};
    };

    Inner inner_;
    IUnknown* outer_;
    ModuleCounter& module_;
};

// Creates objects of T, which derives from ComObjectRoot, has a constructor
// (IUnknown* outer, ModuleCounter&) and `HRESULT finalConstruct()`.
template <typename T, bool Aggregatable>
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(ModuleCounter& module) : module_(module) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The factory lives as long as its module; references to it keep the module loaded.
    ULONG AddRef() override {
        module_.lock();
        return 2;
    }
    ULONG Release() override {
        module_.unlock();
        return 1;
    }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer && (!Aggregatable || iid != IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        T* created = new (std::nothrow) T(outer, module_);
        if (!created) return E_OUTOFMEMORY;
        IUnknown* inner = created->innerUnknown();
        inner->AddRef();
        HRESULT hr = created->finalConstruct();
        if (SUCCEEDED(hr)) hr = inner->QueryInterface(iid, object);
        inner->Release();  // deletes the object when construction or the query failed
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            module_.lock();
        else
            module_.unlock();
        return S_OK;
    }

private:
    ModuleCounter& module_;
};

}  // namespace platform
