#pragma once
// The element collections of the layout's frames, by the name under which each frame reported
// itself loaded (case-sensitive). A new load of a name replaces its collection; unloading
// keeps it.

#include <map>
#include <string>

#include "platform/browser/html_elements.h"
#include "platform/com/com_ptr.h"

class FrameTable {
public:
    void Replace(const std::string& name, platform::ComPtr<IHTMLElementCollection> elements);
    // Null when the frame has not loaded or gave no collection.
    IHTMLElementCollection* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return frames_.count(name) != 0; }
    void Clear() { frames_.clear(); }

private:
    std::map<std::string, platform::ComPtr<IHTMLElementCollection>> frames_;
};
