#pragma once
// The element collection of a loaded frame as the host sees it. The document itself stays with
// the page (in the backend); the collection and its elements only name the frame and the
// element, and replacing an element's inner HTML goes to the control (setInnerHtml).

#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/user/types.h"

namespace platform::browser {

// Every name that the collection is asked for gives an element; null when out of memory.
ComPtr<IDispatch> makeFrameElements(HWND browser, std::string_view frame);

}  // namespace platform::browser
