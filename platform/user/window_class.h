#pragma once
// Window classes: a name bound to a window procedure, class styles and defaults for the
// windows made from it. One process-wide table, guarded by its own lock, so that a class is
// registered once however many threads try. Names compare without case, as on Windows.
// Superclassing: read a class with classInfo, change procedure and name, register the copy.

#include <optional>
#include <string>
#include <string_view>

#include "platform/user/types.h"

namespace platform::user {

struct WindowClass {
    UINT style = 0;  // CS_*
    WNDPROC windowProc = nullptr;
    int classExtra = 0;   // bytes of class data (kept for fidelity; no operation reads them)
    int windowExtra = 0;  // bytes of per-window data, read and written with the window longs
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    // A brush, or a system colour index + 1; null: the window erases nothing by itself.
    HBRUSH background = nullptr;
    std::string menuName;
    std::string className;
    HICON smallIcon = nullptr;
};

// The class's atom, or 0 when the name is empty, the procedure is missing or a class of that
// name exists already.
ATOM registerClass(const WindowClass& windowClass);
// False when no such class exists or windows of it are still alive.
bool unregisterClass(std::string_view className);
// A copy of the registered class; nullopt when there is none.
std::optional<WindowClass> classInfo(std::string_view className);

}  // namespace platform::user
