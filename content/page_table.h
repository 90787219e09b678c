#pragma once
// Content slots of the layout: each names a frame, a section in it, a content text and the
// kind of that text. The layout page fills the table with SetPage; the component's content
// parts keep their own slots under fixed ids.

#include <cstdint>
#include <map>
#include <string>

#include "idl/dashport.h"

struct PageSection {
    std::string frame;    // the loaded frame to write into, or the frame to navigate
    std::string section;  // the element inside that frame
    std::string content;  // HTML, a file below the base folder, or an address, by kind
    ESectionContentType kind = ESCT_EMPTY;
};

class PageTable {
public:
    // Replaces the slot under `id`.
    void PutSection(uint32_t id, PageSection section) { sections_[id] = std::move(section); }
    // The slot under `id`; null when there is none.
    const PageSection* FindSection(uint32_t id) const {
        auto found = sections_.find(id);
        return found == sections_.end() ? nullptr : &found->second;
    }
    size_t Size() const { return sections_.size(); }

private:
    std::map<uint32_t, PageSection> sections_;
};
