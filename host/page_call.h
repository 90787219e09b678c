#pragma once
// The layout page's part in scripted runs: the kernel calls the page's external object by name,
// late-bound, as the page's script would.

#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/user/types.h"

// Calls `method` through GetIDsOfNames and Invoke (DISPATCH_METHOD), every argument a text
// (VT_BSTR; the receiver converts numbers). A trailing object argument that a page may leave
// out (OnLoad's element collection, OnEnd's flag) goes as `standIn` (an object argument) or
// an empty one when missing. Returns GetIDsOfNames' result when it fails, else Invoke's;
// `result` gets the call's value.
HRESULT CallByName(IDispatch& target, const std::string& method,
                   const std::vector<std::string>& args, platform::Variant& result,
                   IDispatch* standIn = nullptr);

// The external object of the layout page in the main window `main`; null with a reason when
// there is no page or it has none.
platform::ComPtr<IDispatch> LayoutPageExternal(HWND main, std::string& error);
