/*
 * Checks that ComPtr adds and releases references where it should, reading counts off a
 * CountingUnknown that starts at 1 for the test's own reference.
 */
#include "platform/com/com_ptr.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/com/tests/counting_unknown.h"

namespace platform {
namespace {

using testing::CountingUnknown;

TEST(ComPtrTest, CopiesAddAndResetsRelease) {
    CountingUnknown object;
    {
        // Taking a raw pointer adds a reference: 1 to 2.
        ComPtr<IUnknown> first(&object);
        EXPECT_EQ(object.references, 2u);
        ComPtr<IUnknown> second = first;
        EXPECT_EQ(object.references, 3u);
        // Moving hands the reference over without AddRef and empties the source.
        ComPtr<IUnknown> moved(std::move(second));
        EXPECT_FALSE(second);
        EXPECT_EQ(object.references, 3u);
        // Both already point at the same object, so the count stays at 3.
        first = moved;
        EXPECT_EQ(object.references, 3u);
        moved.reset();
        EXPECT_FALSE(moved);
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}

TEST(ComPtrTest, AdoptTakesAndDetachGivesAReference) {
    CountingUnknown object;
    object.AddRef();
    {
        // adopt takes over the reference added above without adding one.
        auto adopted = ComPtr<IUnknown>::adopt(&object);
        EXPECT_EQ(object.references, 2u);
        IUnknown* detached = adopted.detach();
        EXPECT_EQ(detached, &object);
        EXPECT_FALSE(adopted);
        EXPECT_EQ(object.references, 2u);
        // detach passed that reference on, so the caller must release it.
        detached->Release();
    }
    EXPECT_EQ(object.references, 1u);
}

TEST(ComPtrTest, OutReleasesWhatItHeld) {
    CountingUnknown held, filled;
    ComPtr<IUnknown> slot(&held);
    // out() releases what the slot held (2 to 1) and clears it for the callee to fill.
    IUnknown** out = slot.out();
    EXPECT_EQ(held.references, 1u);
    EXPECT_EQ(*out, nullptr);
    *out = &filled;  // an out parameter hands over a reference it added
    filled.AddRef();
    EXPECT_EQ(slot.get(), &filled);
    slot.reset();
    EXPECT_EQ(filled.references, 1u);
}

TEST(ComPtrTest, QueryFillsTheResult) {
    CountingUnknown object;
    ComPtr<IUnknown> unknown(&object);
    ComPtr<IDispatch> dispatch;
    EXPECT_EQ(unknown.query(IID_IDispatch, dispatch), S_OK);
    EXPECT_EQ(dispatch.get(), &object);
    EXPECT_EQ(object.references, 3u);
    // A failed query still releases what dispatch held, 3 to 2.
    EXPECT_EQ(unknown.query(IID_IClassFactory, dispatch), E_NOINTERFACE);
    EXPECT_FALSE(dispatch);
    EXPECT_EQ(object.references, 2u);
    EXPECT_EQ(ComPtr<IUnknown>().query(IID_IDispatch, dispatch), E_POINTER);
}

}  // namespace
}  // namespace platform
