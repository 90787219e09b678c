#pragma once
// Content slots of the layout: each names a frame, a section in it, a content text and the
// kind of that text. The layout page fills the table with SetPage; the component's content
// parts keep their own slots under fixed ids. A slot shows either as the inner HTML of an
// element of a loaded frame (ShowSection) or as a navigation of a named frame of the main
// browser (NavigateSection).
//
// The layout page may put a slot under one of the component's ids and so replace its record:
// look records up by id when they are used, never keep them across calls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "idl/dashport.h"
#include "platform/browser/html_elements.h"
#include "platform/com/com_ptr.h"
#include "platform/user/types.h"

class FrameTable;

struct PageSection {
    std::string frame;    // the loaded frame to write into, or the frame to navigate
    std::string section;  // the element inside that frame
    std::string content;  // HTML, a file below the base folder, or an address, by kind
    ESectionContentType kind = ESCT_EMPTY;
};

// The component's own slots.
inline constexpr uint32_t kDirectTextPage = 0x8001;        // the notifier's text
inline constexpr uint32_t kTeaserContainerPage = 0x227D6;  // "teaserContainerFrame", a file
inline constexpr uint32_t kTeaserAddressPage = 0x227D7;    // "teaserLoadFrame", an address
inline constexpr uint32_t kNotificationPage = 0x4BF13;     // "notifFrame", a file
inline constexpr uint32_t kFirstNewsTextPage = 0x4BF14;    // "newsText1" to "newsText3"
inline constexpr uint32_t kLastNewsTextPage = 0x4BF16;

class PageTable {
public:
    // Until then the table keeps slots but shows nothing: no browser, no frames.
    void Init(HWND browser, const FrameTable* frames, std::string baseFolder);

    // Replaces the slot under `id`.
    void PutSection(uint32_t id, std::unique_ptr<PageSection> section);
    // The slot under `id`; null when there is none.
    const PageSection* FindSection(uint32_t id) const;
    size_t Size() const { return sections_.size(); }

    // Puts the slot's content into its element. Nothing happens when the slot, the frame or
    // the element is missing.
    void ShowSection(uint32_t id) const;
    // Lets the slot's frame of the main browser load the slot's file or address.
    void NavigateSection(uint32_t id) const;
    // The notifier's slot takes `html`; the frame and section stay as first given.
    void SetDirectText(const std::string& frame, const std::string& section,
                       const std::string& html);
    // Stops the main browser while it is loading.
    void StopIfBusy() const;
    // The element named `section` of the loaded frame `frame`. E_FAIL when the frame has not
    // loaded.
    HRESULT FindElement(const std::string& frame, const std::string& section,
                        platform::ComPtr<IHTMLElement>& element) const;

private:
    std::string SectionHtml(const PageSection& record) const;

    HWND browser_ = nullptr;
    const FrameTable* frames_ = nullptr;
    std::string baseFolder_;
    std::map<uint32_t, std::unique_ptr<PageSection>> sections_;
};
