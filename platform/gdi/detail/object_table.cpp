#include "platform/gdi/detail/object_table.h"

#include <mutex>
#include <unordered_map>

namespace platform::gdi::detail {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    // Numbers are never reused, so an old handle cannot name a new object. They start above
    // 0x100: small values are not handles (a class background of COLOR_* + 1 is one of them).
    uintptr_t next = 0x1000;
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

void* enter(std::shared_ptr<Object> object) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    uintptr_t number = t.next++;
    object->handle = reinterpret_cast<void*>(number);
    t.objects.emplace(number, std::move(object));
    return reinterpret_cast<void*>(number);
}

std::shared_ptr<Object> lookUp(const void* handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto found = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == t.objects.end() ? nullptr : found->second;
}

bool remove(const void* handle) {
    Table& t = table();
    std::shared_ptr<Object> removed;  // destroyed after the lock is let go
    {
        std::lock_guard lock(t.mutex);
        auto found = t.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == t.objects.end()) return false;
        if (found->second->stock) return true;
        removed = std::move(found->second);
        t.objects.erase(found);
    }
    return true;
}

}  // namespace platform::gdi::detail
