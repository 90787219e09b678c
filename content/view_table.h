#pragma once
// Free browser views that the layout page places with AddView: each a browser control of its
// own, a child of the view frame, whose page gets the layout's callback as its external object.

#include <map>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/user/types.h"

class ViewTable {
public:
    void Init(HWND parent, IDispatch* external);
    // Makes and shows a view at `rect` that loads `content`. A second view of a name already
    // present is made and shown, but the table keeps the first. False when no view was made.
    bool AddView(const std::string& name, const RECT& rect, const std::string& content);
    // Null when there is none.
    HWND View(const std::string& name) const;
    const std::map<std::string, HWND>& Views() const { return views_; }
    void Clear();

private:
    HWND parent_ = nullptr;
    platform::ComPtr<IDispatch> external_;
    std::map<std::string, HWND> views_;
};
