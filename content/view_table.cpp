/*
 * Keeps free browser views under their page-given names. Init stores the parent window and its own
 * reference to the external object. AddView creates a browser child named "view:" plus the name,
 * places and shows it at its rectangle, and records it. Clear forgets the handles and releases the
 * external object without destroying the windows.
 */
#include "content/view_table.h"

#include "content/browser_window.h"
#include "platform/gdi/types.h"
#include "platform/user/styles.h"
#include "platform/user/window_pos.h"

namespace user = platform::user;

void ViewTable::Init(HWND parent, IDispatch* external) {
    parent_ = parent;
    // Adding a reference before adopting lets the table hold its own reference, while the caller
    // keeps the one it passed.
    if (external) external->AddRef();
    external_ = platform::ComPtr<IDispatch>::adopt(external);
}

bool ViewTable::AddView(const std::string& name, const RECT& rect, const std::string& content) {
    // Before Init, or after Clear, no view can be made.
    if (!parent_) return false;
    // A second view of a name is not in the table: it stays unnamed.
    const std::string controlName = views_.count(name) ? std::string() : "view:" + name;
    HWND view =
        CreateBrowserWindow(parent_, controlName, content, kViewStyle, rect, external_.get());
    if (!view) return false;
    user::setWindowPos(view, nullptr, rect.left, rect.top, platform::gdi::rectWidth(rect),
                       platform::gdi::rectHeight(rect), SWP_NOZORDER | SWP_SHOWWINDOW);
    // emplace leaves an existing entry of the same name in place.
    views_.emplace(name, view);
    return true;
}

HWND ViewTable::View(const std::string& name) const {
    auto found = views_.find(name);
    return found == views_.end() ? nullptr : found->second;
}

void ViewTable::Clear() {
    views_.clear();
    external_.reset();
    parent_ = nullptr;
}
