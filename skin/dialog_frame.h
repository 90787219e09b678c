#pragma once
// The dress of every dialog of the component. Initialised from the dialog's WM_INITDIALOG, it
// grows the dialog for a tiled white page with a shadow, a header on top and a button area at
// the bottom, takes over every child (push buttons, check boxes, radio buttons, group boxes,
// labels) and moves them onto the page, and arranges the push buttons that carry an order
// number: positive numbers from the left, negative ones from the right, the dialog growing
// when the two groups meet. The dialog hands it its erase-background, destroy and default-look
// messages.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "skin/dialog_header.h"
#include "skin/push_button.h"
#include "skin/skinned_control.h"
#include "skin/tile_set.h"

namespace skin {

class Label;
class TabControl;

class DialogFrame {
public:
    enum Options : uint16_t { kTiledFrame = 1, kButtonArea = 2, kHeader = 4, kAll = 7 };
    // The dialog's own message that switches its default button's look on or off.
    static constexpr UINT kDefaultLookMessage = 0x8001;
    static constexpr int kButtonAreaHeight = 60;

    DialogFrame();
    ~DialogFrame();
    DialogFrame(const DialogFrame&) = delete;
    DialogFrame& operator=(const DialogFrame&) = delete;

    // `library` null loads the skin's "gui_res"; `title` empty takes the dialog's text,
    // "caption#header title". False, and the dialog should not show, without the skin's
    // pictures or, with the header, without "HEADER_TINY".
    bool Initialise(HWND dialog, const platform::Library* library, uint16_t options = kAll,
                    const std::string& title = {}, RECT margins = {});
    // WM_ERASEBKGND: the page, the shadow, the button area.
    void EraseBackground(HDC dc);
    // WM_DESTROY: the children are given back.
    void Destroy();
    void SetDefaultLook(bool on);

    const std::string& Caption() const { return caption_; }
    const std::string& HeaderTitle() const { return headerTitle_; }
    int HeaderHeight() const { return headerHeight_; }
    HWND HeaderWindow() const { return header_.Window(); }
    // The skinned child of that window; null when it was not taken over.
    SkinnedControl* Skinned(HWND child) const;
    Label* LabelOf(HWND child) const;
    PushButton* ButtonOf(HWND child) const;
    TabControl* TabsOf(HWND child) const;
    DefaultButtonSlot& Slot() { return slot_; }
    // Arranges the button area again (after buttons were shown or hidden).
    void LayoutButtons();

private:
    void Normalise();
    void GrowForTiles();
    void TakeOverChildren();
    void TakeOver(HWND child);
    void Place(HWND child);
    SIZE ClientSize() const;
    void SetClientSize(int width, int height);
    // One pass; the overlap of the two groups, 0 when they do not meet.
    int ArrangeButtons(int width, int height);

    HWND dialog_ = nullptr;
    platform::Library ownLibrary_;
    const platform::Library* library_ = nullptr;
    uint16_t options_ = kAll;
    RECT margins_{};
    int baseUnit_ = 16;
    std::string caption_;
    std::string headerTitle_;
    platform::gdi::UniqueBitmap headerPicture_;
    int headerHeight_ = 0;
    TileSet tiles_;
    DialogHeader header_;
    DefaultButtonSlot slot_;
    std::map<HWND, std::unique_ptr<SkinnedControl>> children_;
    std::vector<PushButton*> buttonArea_;
};

}  // namespace skin
