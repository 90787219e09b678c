#pragma once
// The table behind every drawing handle. A handle is a small number that names a live object;
// a handle that was deleted, or never was, finds nothing, so stale handles fail instead of
// touching freed memory. Objects are shared: a DC keeps what it has selected alive.

#include <cstdint>
#include <memory>

namespace platform::gdi::detail {

enum class Kind : uint8_t { Brush, Pen, Font, Bitmap, Icon, DeviceContext };

struct Object {
    explicit Object(Kind kind) : kind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Kind kind;
    void* handle = nullptr;  // set when entered in the table
    bool stock = false;      // never removed
};

// Enters the object and returns its new handle.
void* enter(std::shared_ptr<Object> object);
// The live object of that handle, or null.
std::shared_ptr<Object> lookUp(const void* handle);
// Takes the object out of the table; stock objects stay. False for an unknown handle.
bool remove(const void* handle);

// The live object of that handle and type, or null.
template <class T>
std::shared_ptr<T> find(const void* handle) {
    std::shared_ptr<Object> object = lookUp(handle);
    if (!object || object->kind != T::kKind) return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
}

template <class Handle, class T>
Handle enterAs(std::shared_ptr<T> object) {
    return static_cast<Handle>(enter(std::move(object)));
}

}  // namespace platform::gdi::detail
