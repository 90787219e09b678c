#pragma once
// The drop-down list of a bar button: an `OvMenuView` window with a border, opened beside the
// button while the pointer rests on it, with the entries in "Arial" 12 in a list framed by a
// 12-pixel grey gap above (downwards) or below (upwards). Moving over an entry highlights it,
// releasing the left button over it posts its command (identifier 100 + its place, with the
// entry's text, which the receiver takes) and closes the list. Every 100 ms the list closes
// itself when the pointer is neither on it nor on its button.
//
// Entries: "__" makes a separator line, "_" a heading in heavy type, anything else a command.

#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "skin/skin_window.h"

namespace skin {

class DropDownList final : public SkinWindow {
public:
    static constexpr int kGap = 12;
    static constexpr int kFirstEntryId = 100;
    static constexpr UINT_PTR kCloseTimer = 1;
    static constexpr UINT kClosePeriod = 100;

    ~DropDownList() override;

    // Closes any list open from the same button first. False when the window cannot be made
    // or there are no entries.
    bool Open(HWND button, HWND parent, HWND commands, std::vector<std::string> entries,
              bool upwards);
    void Close();
    // The pointer left the owning button: the list may close by itself from now on.
    void PointerLeftButton() { keepOpen_ = false; }

    // Where the entries lie, in the popup's client coordinates.
    RECT ListRect() const { return list_; }
    int EntryHeight() const { return entryHeight_; }
    // The highlighted entry, -1 for none.
    int Highlighted() const { return highlighted_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    enum class Kind { kCommand, kHeading, kSeparator };
    static Kind KindOf(const std::string& entry);

    void Measure();
    void Paint(HDC dc);
    void PaintEntry(HDC dc, int index);
    RECT EntryRect(int index) const;
    int EntryAt(POINT client) const;
    void Track(POINT client, bool buttonDown);
    void Pick(POINT client);
    void Tick();

    HWND button_ = nullptr;
    HWND commands_ = nullptr;
    std::vector<std::string> entries_;
    bool upwards_ = false;
    int entryHeight_ = 0;
    int listWidth_ = 0;
    RECT list_{};
    int highlighted_ = -1;
    bool sunken_ = false;
    bool keepOpen_ = false;
};

}  // namespace skin
