#pragma once
// What the layout page's callback hands on to the window it builds (the view frame): the bars'
// declarations, the content slots, free views and the frames that report themselves loaded.

#include <cstdint>
#include <string>

#include "idl/dashport.h"
#include "platform/browser/html_elements.h"
#include "platform/com/com_ptr.h"
#include "platform/user/types.h"

class LayoutTarget {
public:
    virtual void AddButton(const std::string& caption, const std::string& menu) = 0;
    virtual void SetConnectMenu(const std::string& menu) = 0;
    virtual void SetPartnerButton(const std::string& picture, const std::string& menu) = 0;
    virtual void SetPage(uint32_t id, const std::string& frame, const std::string& section,
                         const std::string& content, ESectionContentType kind) = 0;
    // False when the view cannot be made.
    virtual bool AddView(const std::string& name, const RECT& rect, const std::string& content) = 0;
    // `elements` may be null (the page gave none, or no collection).
    virtual void FrameLoaded(const std::string& name,
                             platform::ComPtr<IHTMLElementCollection> elements) = 0;

protected:
    ~LayoutTarget() = default;
};
