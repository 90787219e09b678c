#include "content/frame_table.h"

void FrameTable::Replace(const std::string& name,
                         platform::ComPtr<IHTMLElementCollection> elements) {
    // The old collection goes before the new one is kept.
    frames_.erase(name);
    frames_.emplace(name, std::move(elements));
}

IHTMLElementCollection* FrameTable::Find(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}
