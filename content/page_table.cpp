/*
 * Keeps content slots by id and puts them on screen in two ways. ShowSection turns a slot into
 * HTML through SectionHtml and writes it into the element that FindElement finds in the
 * FrameTable's collection for the slot's frame. NavigateSection turns a file or address slot into
 * a navigation of the main browser's named frame. Both show nothing until Init stores the browser
 * and the frame table. The map owns the records and PutSection replaces them whole; only
 * SetDirectText changes a record's content in place.
 */
#include "content/page_table.h"

#include <fstream>
#include <iterator>

#include "content/frame_table.h"
#include "platform/browser/browser.h"
#include "platform/com/variant.h"
#include "platform/strings/bstr.h"

namespace browser = platform::browser;

namespace {

// The file's text up to its first NUL byte; empty when it cannot be read.
std::string ReadText(const std::string& path) {
    // Binary mode hands the bytes over unchanged, with no newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return {};
    // With no NUL, find returns npos and substr keeps the whole text; "<p>Neu</p>\0after" gives
    // "<p>Neu</p>".
    return text.substr(0, text.find('\0'));
}

}  // namespace

void PageTable::Init(HWND browser, const FrameTable* frames, std::string baseFolder) {
    browser_ = browser;
    frames_ = frames;
    baseFolder_ = std::move(baseFolder);
}

void PageTable::PutSection(uint32_t id, std::unique_ptr<PageSection> section) {
    // Erasing first lets a null section remove the slot, and lets a new record take an id whose
    // old record emplace alone would keep.
    sections_.erase(id);
    if (section) sections_.emplace(id, std::move(section));
}

const PageSection* PageTable::FindSection(uint32_t id) const {
    auto found = sections_.find(id);
    return found == sections_.end() ? nullptr : found->second.get();
}

std::string PageTable::SectionHtml(const PageSection& record) const {
    switch (record.kind) {
        case ESCT_DIRECT:
            return record.content;
        case ESCT_FILE:
        case ESCT_URL:
            // Shown in place, an address slot reads below the base folder like a file slot.
            return ReadText(baseFolder_ + record.content);
        default:
            return {};
    }
}

void PageTable::ShowSection(uint32_t id) const {
    const PageSection* record = FindSection(id);
    // An empty slot writes nothing, while an unknown kind still writes empty HTML into its
    // element.
    if (!record || record->kind == ESCT_EMPTY) return;
    const std::string html = SectionHtml(*record);
    platform::ComPtr<IHTMLElement> element;
    // A frame without an element of that name also ends here, with S_OK and a null element.
    if (FAILED(FindElement(record->frame, record->section, element)) || !element) return;
    platform::Bstr text(html);
    element->put_innerHTML(text.get());
}

void PageTable::NavigateSection(uint32_t id) const {
    const PageSection* record = FindSection(id);
    if (!record || record->kind == ESCT_EMPTY) return;
    std::string url;
    uint32_t flags = 0;
    // A file lies below the base folder and bypasses the cache; an address is used as it is. Any
    // other kind leaves url empty, and nothing is navigated.
    if (record->kind == ESCT_FILE) {
        url = baseFolder_ + record->content;
        flags = browser::kNavNoHistory | browser::kNavNoReadFromCache | browser::kNavNoWriteToCache;
    } else if (record->kind == ESCT_URL) {
        url = record->content;
        flags = browser::kNavNoHistory;
    }
    if (!url.empty() && browser_) browser::navigate(browser_, url, flags, record->frame);
}

void PageTable::SetDirectText(const std::string& frame, const std::string& section,
                              const std::string& html) {
    auto found = sections_.find(kDirectTextPage);
    if (found == sections_.end()) {
        PutSection(kDirectTextPage,
                   std::make_unique<PageSection>(PageSection{frame, section, html, ESCT_DIRECT}));
    } else {
        // Only the content changes, so the frame and section of the first call stay for every
        // later call.
        found->second->content = html;
    }
    ShowSection(kDirectTextPage);
}

void PageTable::StopIfBusy() const {
    if (browser_ && browser::busy(browser_)) browser::stop(browser_);
}

HRESULT PageTable::FindElement(const std::string& frame, const std::string& section,
                               platform::ComPtr<IHTMLElement>& element) const {
    // Cleared first, so the caller sees a null element on every failing path.
    element.reset();
    IHTMLElementCollection* elements = frames_ ? frames_->Find(frame) : nullptr;
    if (!elements) return E_FAIL;
    platform::Variant name{std::string_view(section)};
    // With a name given, index 0 picks the first element that carries it.
    platform::Variant index{0};
    platform::ComPtr<IDispatch> found;
    HRESULT hr = elements->item(name.get(), index.get(), found.out());
    if (FAILED(hr)) return hr;
    // No element with that name: success with a null element.
    if (!found) return S_OK;
    return found->QueryInterface(browser::IID_IHTMLElement, element.outVoid());
}
