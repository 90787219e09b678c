/*
 * Dresses an existing dialog in the skin's look, starting from Initialise. Initialise runs a fixed
 * sequence: it scales the client area back to the normal base unit, grows it to whole tiles plus a
 * tile on each side, and adds the header band. It then splits the title, replaces the children
 * with skinned controls and places them, lines up the ordered push buttons, and creates the header
 * window. Place reads baseUnit_ and headerHeight_, so both must be set before the children are
 * taken over. The skinned controls live in children_; buttonArea_ only points into them.
 */
#include "skin/dialog_frame.h"

#include <algorithm>
#include <optional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/button_text.h"
#include "skin/check_button.h"
#include "skin/drawing.h"
#include "skin/label.h"
#include "skin/palette.h"
#include "skin/skin_library.h"
#include "skin/tab_control.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// The normal vertical dialog base unit; others are the large-font case.
constexpr int kNormalBaseUnit = 16;
// Upper bound on the widening rounds in LayoutButtons, so a row that keeps overlapping cannot loop
// forever.
constexpr int kMaxGrowth = 8;

// The next multiple of the tile size above the value: a full tile more when it is one already.
int nextTileMultiple(int value) { return (value / kTileSize + 1) * kTileSize; }

// The comparisons are case-sensitive, so only these two spellings of each class name are
// recognised.
bool isStatic(const std::string& name) { return name == "Static" || name == "STATIC"; }
bool isButton(const std::string& name) { return name == "Button" || name == "BUTTON"; }

}  // namespace

DialogFrame::DialogFrame() = default;

DialogFrame::~DialogFrame() { Destroy(); }

// The client rectangle's left and top are 0, so its right and bottom are the width and height.
SIZE DialogFrame::ClientSize() const {
    RECT client{};
    user::getClientRect(dialog_, &client);
    return {client.right, client.bottom};
}

// Turns a wanted client size into a window size using the dialog's current styles, its menu and
// its extended style, then resizes in place; each side is at least 1.
void DialogFrame::SetClientSize(int width, int height) {
    RECT rect{0, 0, std::max(1, width), std::max(1, height)};
    user::adjustWindowRect(rect, static_cast<DWORD>(user::getWindowLong(dialog_, GWL_STYLE)),
                           user::getMenu(dialog_) != nullptr,
                           static_cast<DWORD>(user::getWindowLong(dialog_, GWL_EXSTYLE)));
    user::setWindowPos(dialog_, nullptr, 0, 0, gdi::rectWidth(rect), gdi::rectHeight(rect),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The order matters: Normalise must run before GrowForTiles, and headerHeight_ must be set before
// TakeOverChildren, because Place offsets each child by both. The header window is created last so
// that it gets the width after any growth in LayoutButtons.
bool DialogFrame::Initialise(HWND dialog, const platform::Library* library, uint16_t options,
                             const std::string& title, RECT margins) {
    dialog_ = dialog;
    options_ = options;
    margins_ = margins;
    library_ = library;
    if (!library_) {
        // The library loaded here is owned by the frame and library_ points at it; the frame
        // cannot be copied, so that pointer keeps pointing at its own member.
        ownLibrary_ = LoadSkinLibrary();
        library_ = &ownLibrary_;
    }
    // When it returns false here, dialog_ and the options are already stored but nothing has been
    // resized.
    if (!library_->isLoaded()) return false;
    Normalise();
    if (options_ & kTiledFrame) {
        GrowForTiles();
        tiles_.Load(dialog_, *library_);
    }
    if (options_ & kHeader) {
        headerPicture_.reset(gdi::loadBitmap(*library_, "HEADER_TINY"));
        if (!headerPicture_) return false;
        // headerPicture_ keeps ownership of the bitmap; the header window only borrows it, as its
        // Create requires.
        headerHeight_ = BitmapSize(headerPicture_.get()).cy;
        const SIZE size = ClientSize();
        SetClientSize(size.cx, size.cy + headerHeight_ + DialogHeader::kAccentHeight);
    }
    // With "Save#Options" the first field becomes the title-bar caption and "Options" the header
    // title; without a second field the header title is the whole unsplit text.
    const std::string text = title.empty() ? user::windowText(dialog_) : title;
    const std::vector<std::string> fields = SplitFields(text, '#');
    caption_ = fields[0];
    headerTitle_ = fields.size() > 1 ? fields[1] : text;
    user::setWindowText(dialog_, caption_);
    // Fills buttonArea_, so it must come before LayoutButtons.
    TakeOverChildren();
    if (options_ & kButtonArea) LayoutButtons();
    if (options_ & kHeader) {
        header_.Create(dialog_, headerPicture_.get(), ClientSize().cx, headerTitle_);
    }
    // Erasing is requested so that EraseBackground repaints the grown page.
    user::invalidateRect(dialog_, nullptr, true);
    return true;
}

// Example: a base unit of 20 turns a 400 x 300 client into 320 x 240. A unit of 16 or one that is
// not positive leaves the size alone, which also avoids a division by zero.
void DialogFrame::Normalise() {
    baseUnit_ = user::dialogBaseUnits().cy;
    if (baseUnit_ == kNormalBaseUnit || baseUnit_ <= 0) return;
    const SIZE size = ClientSize();
    SetClientSize(std::max<LONG>(1, size.cx * kNormalBaseUnit / baseUnit_),
                  std::max<LONG>(1, size.cy * kNormalBaseUnit / baseUnit_));
}

// Whole tiles plus one tile on each side; Place shifts every child right and down by one tile to
// match.
void DialogFrame::GrowForTiles() {
    const SIZE size = ClientSize();
    SetClientSize(nextTileMultiple(size.cx) + 2 * kTileSize,
                  nextTileMultiple(size.cy) + 2 * kTileSize);
}

// The siblings are collected first, so the GW_HWNDNEXT walk is finished before any child is taken
// over or moved.
void DialogFrame::TakeOverChildren() {
    std::vector<HWND> children;
    for (HWND child = user::getWindow(dialog_, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        TakeOver(child);
        Place(child);
    }
}

// Chooses a skinned control from the class name and style. Only takeovers that succeed are kept;
// any other child stays as it was but is still placed. Push buttons with a non-zero order also go
// into buttonArea_, which shares the object owned by children_.
void DialogFrame::TakeOver(HWND child) {
    const std::string name = user::className(child);
    const auto style = static_cast<DWORD>(user::getWindowLong(child, GWL_STYLE));
    std::unique_ptr<SkinnedControl> skinned;
    if (isButton(name)) {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: {
                auto button = std::make_unique<PushButton>();
                if (button->TakeOver(child, *library_, &slot_)) {
                    if (button->Order() != 0) buttonArea_.push_back(button.get());
                    skinned = std::move(button);
                }
                break;
            }
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: {
                // Radio types are passed as true, all check-box types as false.
                const DWORD type = style & BS_TYPEMASK;
                auto box = std::make_unique<CheckButton>();
                if (box->TakeOver(child, *library_,
                                  type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
                    skinned = std::move(box);
                break;
            }
            case BS_GROUPBOX: {
                auto box = std::make_unique<GroupBox>();
                if (box->TakeOver(child)) skinned = std::move(box);
                break;
            }
            default:
                break;
        }
    } else if (isStatic(name) && user::windowText(child) == "OvTabCtrl") {
        // This test comes before the label branch, so a static whose text is "OvTabCtrl" becomes a
        // tab control rather than a label.
        auto tabs = std::make_unique<TabControl>();
        if (tabs->TakeOver(child, *library_)) skinned = std::move(tabs);
    } else if (isStatic(name)) {
        // Only text statics become labels; icons, frames and other static types are left
        // unskinned.
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE) {
            auto label = std::make_unique<Label>();
            if (label->TakeOver(child)) skinned = std::move(label);
        }
    }
    // Each window is stored once per walk; emplace would keep an earlier entry for the same
    // handle.
    if (skinned) children_.emplace(child, std::move(skinned));
}

// Converts the child's top-left corner to dialog client coordinates and then applies the same
// base-unit scaling that Normalise gave the dialog. Example: with unit 20, a child at (50, 100)
// sized 100 x 20 becomes (40, 80) sized 80 x 16, then moves down by the header height and one tile
// in each direction.
void DialogFrame::Place(HWND child) {
    RECT rect{};
    user::getWindowRect(child, &rect);
    POINT corner{rect.left, rect.top};
    user::screenToClient(dialog_, &corner);
    int x = corner.x;
    int y = corner.y;
    int width = gdi::rectWidth(rect);
    int height = gdi::rectHeight(rect);
    if (baseUnit_ != kNormalBaseUnit && baseUnit_ > 0) {
        x = x * kNormalBaseUnit / baseUnit_;
        y = y * kNormalBaseUnit / baseUnit_;
        width = std::max(1, width * kNormalBaseUnit / baseUnit_);
        height = std::max(1, height * kNormalBaseUnit / baseUnit_);
    }
    if (options_ & kHeader) y += headerHeight_;
    if (options_ & kTiledFrame) {
        x += kTileSize;
        y += kTileSize;
    }
    user::setWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Expects buttonArea_ sorted ascending, so negative orders come first and are stacked leftwards
// from the right edge, while positive ones go rightwards from the left. Example, untiled, 400 x
// 300: the row top is 250, x starts at 30 and the right edge at 379.
int DialogFrame::ArrangeButtons(int width, int height) {
    const bool tiled = (options_ & kTiledFrame) != 0;
    const int rowTop = height - (tiled ? 62 : 50);
    int x = tiled ? 42 : 30;
    int rightEdge = width - (tiled ? 45 : 21);
    std::optional<int> leftmostRight;
    int previousLeft = 0;
    int previousRight = 0;
    bool firstRight = true;
    for (PushButton* button : buttonArea_) {
        HWND hwnd = button->Window();
        // The dialog itself shows only after its initialisation: the button's own style counts.
        if (!hwnd || !(user::getWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rect{};
        user::getWindowRect(hwnd, &rect);
        const int w = gdi::rectWidth(rect);
        const int h = gdi::rectHeight(rect);
        // o is half the difference between the window width and its image width: an 80-wide button
        // with a 60-wide image gives 10.
        const int o = std::max(0, (w - button->ImageWidth()) / 2);
        if (button->Order() > 0) {
            user::setWindowPos(hwnd, nullptr, x, rowTop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
            // Continuing the example: a button placed at 30 with o 10 and previousLeft 0 moves x
            // to 30 + 80 + 32 = 142.
            x += w + std::max(0, 42 - o - previousLeft);
            previousLeft = o;
        } else {
            // The first right-hand button sits flush at the right edge; each later one is spaced
            // using its own o and the previous one's.
            if (!firstRight) rightEdge -= std::max(0, 42 - o - previousRight);
            firstRight = false;
            user::setWindowPos(hwnd, nullptr, rightEdge - w, rowTop, w, h,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            rightEdge -= w;
            leftmostRight = rightEdge;
            previousRight = o;
        }
    }
    // Example: a right group starting at 279 and x at 142 gives 142 + 21 - 279, which is negative,
    // so 0. With no right group, width - 21 is the limit.
    const int limit = leftmostRight.value_or(width - 21);
    return std::max(0, x + 21 - limit);
}

// The stable sort keeps the sibling order for buttons that share an order. The dialog only ever
// widens here, never shrinks.
void DialogFrame::LayoutButtons() {
    std::stable_sort(
        buttonArea_.begin(), buttonArea_.end(),
        [](const PushButton* a, const PushButton* b) { return a->Order() < b->Order(); });
    for (int round = 0; round < kMaxGrowth; ++round) {
        const SIZE size = ClientSize();
        const int overlap = ArrangeButtons(size.cx, size.cy);
        if (overlap == 0) return;
        // Widens by the overlap plus 21, rounded up to a whole tile when tiled, and then arranges
        // again in the next round.
        int width = size.cx + overlap + 21;
        if (options_ & kTiledFrame) width = nextTileMultiple(width);
        SetClientSize(width, size.cy);
        // The header exists only on calls made after Initialise; it is kept as wide as the dialog.
        if (header_.Window())
            user::setWindowPos(header_.Window(), nullptr, 0, 0, width,
                               headerHeight_ + DialogHeader::kAccentHeight,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The page starts below the header band, inset by margins_; the header window paints its own band.
void DialogFrame::EraseBackground(HDC dc) {
    const SIZE size = ClientSize();
    const int top = (options_ & kHeader) ? headerHeight_ : 0;
    RECT page{0, 0, size.cx, size.cy};
    if (options_ & kTiledFrame) {
        const RECT outer{margins_.left, top + margins_.top, size.cx - margins_.right,
                         size.cy - margins_.bottom};
        gdi::UniqueBrush white(gdi::createSolidBrush(kWhite));
        page = tiles_.PaintFrame(dc, outer, white.get());
        // The strip below the framed page down to the client bottom is filled blank.
        if (outer.bottom < size.cy) tiles_.FillBlank(dc, {0, outer.bottom, size.cx, size.cy});
    } else {
        // Without tiles, white stops where the button area begins.
        const int bottom = (options_ & kButtonArea) ? size.cy - kButtonAreaHeight : size.cy;
        FillSolid(dc, {0, 0, size.cx, bottom}, kWhite);
    }
    // Example: page bottom 300 puts the black line on row 240, and the button-area colour fills
    // rows 241 to 298, one pixel in from the left, right and bottom.
    if (options_ & kButtonArea) {
        const int line = page.bottom - kButtonAreaHeight;
        FillSolid(dc, {page.left, line, page.right, line + 1}, kBlack);
        FillSolid(dc, {page.left + 1, line + 1, page.right - 1, page.bottom - 1},
                  skin::kButtonArea);
    }
}

void DialogFrame::Destroy() {
    // Cleared first, because its pointers point into the controls owned by children_.
    buttonArea_.clear();
    children_.clear();
    header_.Destroy();
    slot_ = {};
    dialog_ = nullptr;
}

void DialogFrame::SetDefaultLook(bool on) {
    // Does nothing when no default button has registered in the slot.
    if (slot_.defaultButton) slot_.defaultButton->SetDefaultLook(on);
}

SkinnedControl* DialogFrame::Skinned(HWND child) const {
    auto found = children_.find(child);
    return found == children_.end() ? nullptr : found->second.get();
}

// Each typed lookup gives null both for an unskinned child and for one skinned as another type.
Label* DialogFrame::LabelOf(HWND child) const { return dynamic_cast<Label*>(Skinned(child)); }

TabControl* DialogFrame::TabsOf(HWND child) const {
    return dynamic_cast<TabControl*>(Skinned(child));
}

PushButton* DialogFrame::ButtonOf(HWND child) const {
    return dynamic_cast<PushButton*>(Skinned(child));
}

}  // namespace skin
