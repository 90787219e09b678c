/*
 * Keeps accelerator tables in one process-wide map from handle to a copy of their entries, guarded
 * by one mutex. Tables are created from a list or from a resource library, copied out by handle
 * and destroyed by handle. translateAccelerator takes a snapshot of a table's entries and finds
 * the first entry that matches a key or character message. It then sends that entry's command as
 * WM_COMMAND, unless the window's menu greys that command.
 */
#include "platform/user/controls/accelerator.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/user/controls/menu.h"
#include "platform/user/controls/object_handles.h"
#include "platform/user/keyboard.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

struct AcceleratorTables {
    std::mutex mutex;
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
};

AcceleratorTables& tables() {
    // Allocated once and never freed, so the map stays usable during static destruction.
    static auto* instance = new AcceleratorTables;
    return *instance;
}

std::vector<ACCEL> entriesOf(HACCEL table) {
    std::lock_guard guard(tables().mutex);
    auto it = tables().tables.find(table);
    // Returns a copy, so callers work without the lock; an unknown or destroyed handle gives an
    // empty list.
    return it == tables().tables.end() ? std::vector<ACCEL>{} : it->second;
}

// A negative key state means the key is down.
bool held(int vk) { return keyState(vk) < 0; }

bool matches(const ACCEL& entry, const MSG& msg) {
    const bool alt = (entry.fVirt & FALT) != 0;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Shift, Ctrl and Alt must match exactly: an entry with FCONTROL alone does not match
            // Ctrl+Shift with the same key.
            return (entry.fVirt & FVIRTKEY) && entry.key == msg.wParam &&
                   ((entry.fVirt & FSHIFT) != 0) == held(VK_SHIFT) &&
                   ((entry.fVirt & FCONTROL) != 0) == held(VK_CONTROL) && alt == held(VK_MENU);
        case WM_CHAR:
        case WM_SYSCHAR:
            // For characters, Alt comes from the message kind: WM_SYSCHAR counts as Alt held,
            // WM_CHAR as not.
            return !(entry.fVirt & FVIRTKEY) && entry.key == msg.wParam &&
                   alt == (msg.message == WM_SYSCHAR);
        default:
            return false;
    }
}

// Whether the window's menu shows the command greyed or disabled.
bool commandDisabled(HWND hwnd, WORD command) {
    // The menu is looked up on the root ancestor, so a child window is judged by its top-level
    // window's menu.
    HMENU menu = getMenu(getAncestor(hwnd, GA_ROOT));
    if (menu == nullptr) return false;
    const UINT state = getMenuState(menu, command, MF_BYCOMMAND);
    // UINT(-1) means the command is not in the menu, and such a command counts as enabled.
    return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

HACCEL createAcceleratorTable(std::span<const ACCEL> entries) {
    if (entries.empty()) return nullptr;
    // The entries are copied into the map, so the caller's span need not outlive this call.
    auto handle = reinterpret_cast<HACCEL>(detail::newObjectHandle());
    std::lock_guard guard(tables().mutex);
    tables().tables.emplace(handle, std::vector<ACCEL>(entries.begin(), entries.end()));
    return handle;
}

HACCEL loadAccelerators(const Library& library, const resources::ResourceId& id) {
    auto loaded = resources::loadAccelerators(library, id);
    if (!loaded) return nullptr;
    std::vector<ACCEL> entries;
    for (const auto& entry : *loaded) entries.push_back({entry.flags, entry.key, entry.command});
    return createAcceleratorTable(entries);
}

bool destroyAcceleratorTable(HACCEL table) {
    std::lock_guard guard(tables().mutex);
    return tables().tables.erase(table) != 0;
}

int copyAcceleratorTable(HACCEL table, std::span<ACCEL> out) {
    const std::vector<ACCEL> entries = entriesOf(table);
    // Copies at most out.size() entries; an empty out gives only the count.
    std::copy_n(entries.begin(), std::min(entries.size(), out.size()), out.begin());
    return static_cast<int>(entries.size());
}

bool translateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
    if (msg == nullptr || !isWindow(hwnd)) return false;
    for (const ACCEL& entry : entriesOf(table)) {
        if (!matches(entry, *msg)) continue;
        // A disabled command still ends the search with true, so the key is taken without any
        // command being sent.
        if (!commandDisabled(hwnd, entry.cmd)) {
            sendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        }
        return true;
    }
    return false;
}

}  // namespace platform::user
