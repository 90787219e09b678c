#pragma once
// A counted reference to an interface.

#include <utility>

#include "platform/com/unknown.h"

namespace platform {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* object) : object_(object) {  // NOLINT: adds a reference, like an assignment
        if (object_) object_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes over a reference that the caller already owns.
    static ComPtr adopt(T* object) {
        ComPtr p;
        p.object_ = object;
        return p;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() {
        if (T* old = std::exchange(object_, nullptr)) old->Release();
    }
    T* detach() { return std::exchange(object_, nullptr); }
    // Releases what is held and gives the slot to an out parameter.
    T** out() {
        reset();
        return &object_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

    // Queries any interface of the held object.
    template <typename U>
    HRESULT query(const IID& iid, ComPtr<U>& result) const {
        if (!object_) return E_POINTER;
        return object_->QueryInterface(iid, result.outVoid());
    }

private:
    T* object_ = nullptr;
};

}  // namespace platform
