/*
 * Tests ComObjectRoot and ClassFactory with ValueObject, which logs construction, final release
 * and destruction into a Lifecycle that the fixture installs through a static pointer. A shared
 * ModuleCounter shows how objects, factory references and server locks keep the module loaded.
 * Reference counts show that all interfaces of a plain object share one count. OuterObject drives
 * aggregation, where the inner object forwards to the outer. The failure tests check that nothing
 * stays constructed or counted after a refused or failed creation.
 */
#include "platform/com/object.h"

#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "platform/com/tests/outer_object.h"

namespace platform {
namespace {

using testing::IID_IOuterMarker;
using testing::IOuterMarker;
using testing::OuterObject;

struct IValue : IUnknown {
    virtual HRESULT GetValue(int32_t* value) = 0;
    virtual HRESULT SetValue(int32_t value) = 0;
};

inline constexpr IID IID_IValue =
    makeGuid(0x429C1FA0, 0x752B, 0x4237, {0xB9, 0x31, 0x4A, 0xA9, 0x8B, 0xC9, 0xD2, 0x0B});
inline constexpr IID IID_INotImplemented =
    makeGuid(0xEF9ABCB4, 0x84FC, 0x438F, {0xBF, 0x30, 0xB1, 0xF9, 0xE4, 0xCB, 0x59, 0x08});

// What happened to the objects of one test.
struct Lifecycle {
    int constructed = 0;
    int finalReleased = 0;
    int destroyed = 0;
    // Stays true unless finalRelease runs after the destructor has counted.
    bool finalReleaseBeforeDestruction = true;
    // Returned by finalConstruct, so a test can make creation fail after the object exists.
    HRESULT finalConstructResult = S_OK;
};

class ValueObject final : public IValue, public ComObjectRoot {
public:
    // Static because the factory passes only (outer, module) to the constructor; the fixture sets
    // and clears it, so a ValueObject needs a running ObjectTest.
    static inline Lifecycle* lifecycle = nullptr;

    // The base constructor locks the module, so module.count() includes each live object.
    ValueObject(IUnknown* outer, ModuleCounter& module) : ComObjectRoot(outer, module) {
        ++lifecycle->constructed;
    }
    ~ValueObject() override { ++lifecycle->destroyed; }
    HRESULT finalConstruct() { return lifecycle->finalConstructResult; }

    // All three IUnknown methods go through the outer helpers: to the outer when aggregated,
    // otherwise to the inner count.
    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }
    HRESULT GetValue(int32_t* value) override {
        if (!value) return E_POINTER;
        *value = value_;
        return S_OK;
    }
    HRESULT SetValue(int32_t value) override {
        value_ = value;
        return S_OK;
    }

protected:
    // IUnknown is answered by the inner unknown before this is asked, so only IValue is listed.
    void* findInterface(const IID& iid) override {
        return iid == IID_IValue ? static_cast<IValue*>(this) : nullptr;
    }
    void finalRelease() override {
        ++lifecycle->finalReleased;
        if (lifecycle->destroyed) lifecycle->finalReleaseBeforeDestruction = false;
    }

private:
    int32_t value_ = 0;
};

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() { ValueObject::lifecycle = &lifecycle; }
    ~ObjectTest() override { ValueObject::lifecycle = nullptr; }

    Lifecycle lifecycle;
    // Declared before the factories that keep a reference to it, so it is built first and
    // destroyed last.
    ModuleCounter module;
    ClassFactory<ValueObject, true> aggregatable{module};
    ClassFactory<ValueObject, false> plain{module};
};

TEST_F(ObjectTest, CreatesAPlainObject) {
    for (IClassFactory* factory :
         {static_cast<IClassFactory*>(&plain), static_cast<IClassFactory*>(&aggregatable)}) {
        IValue* value = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IValue, reinterpret_cast<void**>(&value)),
                  S_OK);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(module.count(), 1);
        EXPECT_EQ(value->SetValue(12), S_OK);
        int32_t read = 0;
        EXPECT_EQ(value->GetValue(&read), S_OK);
        EXPECT_EQ(read, 12);
        // CreateInstance leaves exactly one reference, so this Release deletes the object.
        EXPECT_EQ(value->Release(), 0u);
        EXPECT_EQ(module.count(), 0);
    }
    EXPECT_EQ(lifecycle.constructed, 2);
    EXPECT_EQ(lifecycle.destroyed, 2);
}

TEST_F(ObjectTest, CountsReferencesAndDeletesAtZero) {
    IValue* value = nullptr;
    ASSERT_EQ(plain.CreateInstance(nullptr, IID_IValue, reinterpret_cast<void**>(&value)), S_OK);
    EXPECT_EQ(value->AddRef(), 2u);

    IUnknown* identity = nullptr;
    ASSERT_EQ(value->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    IValue* again = nullptr;
    // value, identity and again all count on the one inner count: 2, 3, 4, then back down.
    ASSERT_EQ(identity->QueryInterface(IID_IValue, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, value);
    EXPECT_EQ(again->Release(), 3u);
    EXPECT_EQ(identity->Release(), 2u);
    EXPECT_EQ(value->Release(), 1u);
    EXPECT_EQ(lifecycle.destroyed, 0);
    EXPECT_EQ(module.count(), 1);

    // The last release runs finalRelease, then deletes; the destructor unlocks the module.
    EXPECT_EQ(value->Release(), 0u);
    EXPECT_EQ(lifecycle.finalReleased, 1);
    EXPECT_TRUE(lifecycle.finalReleaseBeforeDestruction);
    EXPECT_EQ(lifecycle.destroyed, 1);
    EXPECT_EQ(module.count(), 0);
}

TEST_F(ObjectTest, IdentityIsStableAndUnknownInterfacesAreRefused) {
    ComPtr<IValue> value;
    ASSERT_EQ(plain.CreateInstance(nullptr, IID_IValue, value.outVoid()), S_OK);
    ComPtr<IUnknown> first, second;
    ASSERT_EQ(value.query(IID_IUnknown, first), S_OK);
    ASSERT_EQ(value.query(IID_IUnknown, second), S_OK);
    // Every IUnknown query returns the inner unknown, so identity is always the same pointer.
    EXPECT_EQ(first.get(), second.get());

    // Preset to non-null to show that a refused query clears it.
    void* refused = &refused;
    EXPECT_EQ(value->QueryInterface(IID_INotImplemented, &refused), E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(value->QueryInterface(IID_IValue, nullptr), E_POINTER);
    value.reset();
    first.reset();
    EXPECT_EQ(lifecycle.destroyed, 0);
    second.reset();
    EXPECT_EQ(lifecycle.destroyed, 1);
}

TEST_F(ObjectTest, AggregatedObjectIsControlledByItsOuter) {
    OuterObject outer;
    // Aggregation needs IID_IUnknown; the inner unknown is written into outer.inner and holds the
    // single reference the factory leaves.
    ASSERT_EQ(aggregatable.CreateInstance(outer.identity(), IID_IUnknown,
                                          reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    ASSERT_NE(outer.inner, nullptr);
    EXPECT_NE(outer.inner, outer.identity());
    // Creation counts only on the inner unknown, so the outer's count is untouched.
    EXPECT_EQ(outer.references, 1u);

    // The outer hands IValue out; references on it count on the outer.
    IValue* value = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_IValue, reinterpret_cast<void**>(&value)), S_OK);
    EXPECT_EQ(outer.references, 2u);
    // value was built with an outer, so its AddRef and Release reach the outer's count.
    value->AddRef();
    EXPECT_EQ(outer.references, 3u);
    value->Release();
    EXPECT_EQ(outer.references, 2u);

    // Queries through the inner object's interface answer for the outer.
    IOuterMarker* marker = nullptr;
    // The query goes to the outer, which answers for interfaces that ValueObject never lists.
    ASSERT_EQ(value->QueryInterface(IID_IOuterMarker, reinterpret_cast<void**>(&marker)), S_OK);
    EXPECT_EQ(marker->Marker(), 7);
    marker->Release();
    IUnknown* identity = nullptr;
    ASSERT_EQ(value->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, outer.identity());
    identity->Release();
    EXPECT_EQ(outer.references, 2u);

    // The inner unknown answers IUnknown with itself.
    IUnknown* inner = nullptr;
    // This counts on the inner unknown's own count, 1 to 2 and back, leaving the outer's count at
    // 2.
    ASSERT_EQ(outer.inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    EXPECT_EQ(inner, outer.inner);
    EXPECT_EQ(inner->Release(), 1u);
    EXPECT_EQ(outer.references, 2u);

    value->Release();
    EXPECT_EQ(lifecycle.destroyed, 0);
    EXPECT_EQ(module.count(), 1);
    outer.Release();  // the outer's last reference lets the inner go
    EXPECT_EQ(outer.inner, nullptr);
    EXPECT_EQ(lifecycle.destroyed, 1);
    EXPECT_EQ(module.count(), 0);
}

TEST_F(ObjectTest, RefusesAggregationItCannotProvide) {
    OuterObject outer;
    void* object = &object;
    // plain refuses any outer, and aggregatable refuses an outer asking for anything but IUnknown;
    // both refuse before constructing.
    EXPECT_EQ(plain.CreateInstance(outer.identity(), IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    object = &object;
    EXPECT_EQ(aggregatable.CreateInstance(outer.identity(), IID_IValue, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lifecycle.constructed, 0);
    EXPECT_EQ(outer.references, 1u);
    EXPECT_EQ(module.count(), 0);
}

TEST_F(ObjectTest, FailedFinalConstructDeletesTheObject) {
    // CreateInstance skips the query and returns this code after its own Release deletes the
    // object.
    lifecycle.finalConstructResult = E_OUTOFMEMORY;
    void* object = &object;
    EXPECT_EQ(plain.CreateInstance(nullptr, IID_IValue, &object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lifecycle.constructed, 1);
    EXPECT_EQ(lifecycle.destroyed, 1);
    EXPECT_EQ(module.count(), 0);
}

TEST_F(ObjectTest, UnsupportedInterfaceDeletesTheObject) {
    void* object = &object;
    // The object is built, the query fails, and dropping the factory's temporary reference deletes
    // it.
    EXPECT_EQ(plain.CreateInstance(nullptr, IID_INotImplemented, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lifecycle.destroyed, 1);
    EXPECT_EQ(module.count(), 0);
    // A null out pointer is refused before anything is built, so the count of constructions stays
    // 1.
    EXPECT_EQ(plain.CreateInstance(nullptr, IID_IValue, nullptr), E_POINTER);
    EXPECT_EQ(lifecycle.constructed, 1);
}

TEST_F(ObjectTest, FactoryReferencesAndLocksKeepTheModule) {
    IClassFactory* factory = nullptr;
    // The factory's AddRef locks the module, so each reference to it counts there rather than on
    // the factory.
    ASSERT_EQ(plain.QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(factory, static_cast<IClassFactory*>(&plain));
    EXPECT_EQ(module.count(), 1);
    factory->Release();
    EXPECT_EQ(module.count(), 0);

    void* other = &other;
    EXPECT_EQ(plain.QueryInterface(IID_IValue, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(module.count(), 0);

    // Each lock must be matched by LockServer(0) before the module count returns to 0.
    EXPECT_EQ(plain.LockServer(1), S_OK);
    EXPECT_EQ(plain.LockServer(1), S_OK);
    EXPECT_EQ(module.count(), 2);
    EXPECT_EQ(plain.LockServer(0), S_OK);
    EXPECT_EQ(plain.LockServer(0), S_OK);
    EXPECT_EQ(module.count(), 0);
}

}  // namespace
}  // namespace platform
