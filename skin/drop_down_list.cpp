/*
 * Runs a bar button's pop-up list. Open measures the entries, places a bordered popup owned by the
 * parent and starts a close timer. Moving the mouse calls Track, which highlights command entries.
 * Releasing the left button calls Pick, which posts the chosen command to the commands window and
 * closes the list. On each timer tick, Tick closes the list once the caller has called
 * PointerLeftButton and the pointer is outside the popup. Close ends the timer, any mouse capture
 * and the window, and can be called when nothing is open.
 */
#include "skin/drop_down_list.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/message_text.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

constexpr int kTextIndent = 8;
constexpr int kEntryFontHeight = 12;
// A pop-up of its own, owned by the window it is computed for: on a screen where browser pages
// are widgets above their window's picture, a child window would show beneath the page.
constexpr DWORD kPopupStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;

}  // namespace

DropDownList::~DropDownList() { Close(); }

DropDownList::Kind DropDownList::KindOf(const std::string& entry) {
    // Checked before the single-underscore test, because "__" also starts with "_".
    if (entry.rfind("__", 0) == 0) return Kind::kSeparator;
    if (entry.rfind("_", 0) == 0) return Kind::kHeading;
    return Kind::kCommand;
}

void DropDownList::Measure() {
    gdi::UniqueFont font = MakeFont(kArial, kEntryFontHeight);
    HDC dc = user::getDC(nullptr);
    gdi::ScopedSelection selected(dc, font.get());
    // The height of an empty string's extent gives one text line; one pixel is added between
    // entries.
    entryHeight_ = gdi::textExtent(dc, "").cy + 1;
    listWidth_ = 0;
    for (const std::string& entry : entries_)
        listWidth_ = std::max<int>(listWidth_, gdi::textExtent(dc, entry).cx);
    // The text stands 8 pixels in from the entry's left: as much room on the right.
    listWidth_ += 2 * kTextIndent;
    user::releaseDC(nullptr, dc);
}

bool DropDownList::Open(HWND button, HWND parent, HWND commands, std::vector<std::string> entries,
                        bool upwards) {
    // Clears any earlier list before the empty check, so even a failed call leaves nothing open.
    Close();
    if (entries.empty()) return false;
    button_ = button;
    commands_ = commands;
    entries_ = std::move(entries);
    upwards_ = upwards;
    highlighted_ = -1;
    Measure();

    // The parent's window rectangle holds its frame, so the button's is grown by it as well:
    // what is left is the button's place in the parent's client area.
    RECT buttonRect{};
    RECT parentRect{};
    user::getWindowRect(button, &buttonRect);
    user::getWindowRect(parent, &parentRect);
    const int buttonHeight = gdi::rectHeight(buttonRect);
    user::adjustWindowRect(buttonRect, static_cast<DWORD>(user::getWindowLong(parent, GWL_STYLE)),
                           false, static_cast<DWORD>(user::getWindowLong(parent, GWL_EXSTYLE)));
    const int n = static_cast<int>(entries_.size());
    const int listHeight = n * entryHeight_;
    // The list starts 2 pixels in from the button; downwards it starts 20 above the button's
    // bottom, upwards it ends 32 above the button's top.
    const int left = buttonRect.left - parentRect.left + 2;
    const int top = upwards ? buttonRect.top - listHeight - parentRect.top - 32
                            : buttonRect.top - parentRect.top + buttonHeight - 20;
    // Example: five entries of 15 pixels give a 75-pixel list. Downwards the list covers rows 12
    // to 87 below the gap; upwards it covers rows 0 to 75 with the gap under it.
    list_ =
        upwards ? RECT{0, 0, listWidth_, listHeight} : RECT{0, kGap, listWidth_, kGap + listHeight};
    // The client area holds the list and its gap; the border lies around it.
    RECT window{left, top, left + listWidth_, top + listHeight + kGap};
    user::adjustWindowRect(window, kPopupStyle, false);
    // The place computed in the parent's client area, on the screen.
    POINT origin{0, 0};
    user::clientToScreen(parent, &origin);
    // After the offset, the outer corner of the bordered rectangle lands at (left, top) of the
    // parent's client area, in screen coordinates.
    window = gdi::offsetRect(window, left - window.left + origin.x, top - window.top + origin.y);
    if (!CreateSkinWindow(SkinClass::kMenuView, 0, kPopupStyle, window, parent, 0)) return false;
    // Shown on top without taking activation from the parent.
    user::setWindowPos(Window(), HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The list stays open until the caller reports that the pointer has left the button.
    keepOpen_ = true;
    user::setTimer(Window(), kCloseTimer, kClosePeriod);
    return true;
}

void DropDownList::Close() {
    if (!Window()) return;
    user::killTimer(Window(), kCloseTimer);
    // Releases a capture taken in WM_LBUTTONDOWN, so the mouse is not left captured by a destroyed
    // window.
    if (user::getCapture() == Window()) user::releaseCapture();
    highlighted_ = -1;
    DestroySkinWindow();
}

RECT DropDownList::EntryRect(int index) const {
    // Example: index 2 with the list top at 12 and entries 15 high covers rows 42 to 57.
    const int top = list_.top + index * entryHeight_;
    return {list_.left, top, list_.right, top + entryHeight_};
}

int DropDownList::EntryAt(POINT client) const {
    // The gap, the border and rows below the last entry all give -1.
    if (!gdi::ptInRect(list_, client)) return -1;
    const int index = (client.y - list_.top) / entryHeight_;
    return index < static_cast<int>(entries_.size()) ? index : -1;
}

void DropDownList::PaintEntry(HDC dc, int index) {
    const RECT rect = EntryRect(index);
    const std::string& entry = entries_[static_cast<size_t>(index)];
    const Kind kind = KindOf(entry);
    const bool lit = index == highlighted_;
    if (lit) {
        FillSolid(dc, rect, kHighlight);
        // While the button is held, the frame colours swap and the lit entry looks pressed.
        FrameEdges(dc, rect, sunken_ ? kBlack : kWhite, sunken_ ? kWhite : kBlack);
    } else {
        FillSolid(dc, rect, kWhite);
    }
    if (kind == Kind::kSeparator) {
        const int middle = (rect.top + rect.bottom) / 2;
        FillSolid(dc, {rect.left + kTextIndent, middle, rect.right - kTextIndent, middle + 1},
                  kBlack);
        return;
    }
    gdi::UniqueFont font =
        MakeFont(kArial, kEntryFontHeight, kind == Kind::kHeading ? FW_HEAVY : FW_NORMAL);
    gdi::ScopedSelection selected(dc, font.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, lit ? kWhite : kBlack);
    RECT text{rect.left + kTextIndent, rect.top, rect.right, rect.bottom};
    // A heading is drawn without its leading underscore; DT_NOPREFIX keeps any '&' literal.
    gdi::drawText(dc, kind == Kind::kHeading ? entry.substr(1) : entry, text,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
}

void DropDownList::Paint(HDC dc) {
    RECT client{};
    user::getClientRect(Window(), &client);
    // The gap lies above the list when it opens downwards and below it when it opens upwards.
    const RECT gap = upwards_ ? RECT{0, list_.bottom, client.right, client.bottom}
                              : RECT{0, 0, client.right, list_.top};
    FillSolid(dc, gap, kDropDownGap);
    FillSolid(dc, {list_.right, 0, client.right, client.bottom}, kDropDownGap);
    for (int index = 0; index < static_cast<int>(entries_.size()); ++index) PaintEntry(dc, index);
}

void DropDownList::Track(POINT client, bool buttonDown) {
    const int index = EntryAt(client);
    const bool selectable =
        index >= 0 && KindOf(entries_[static_cast<size_t>(index)]) == Kind::kCommand;
    const int before = highlighted_;
    const bool wasSunken = sunken_;
    // Only command entries take the highlight; moving over a heading, a separator or the gap keeps
    // the last one.
    if (selectable) {
        highlighted_ = index;
        sunken_ = buttonDown;
    }
    if (before == highlighted_ && wasSunken == sunken_) return;
    // Only the entries whose look changed are invalidated, without erasing.
    if (before >= 0 && before != highlighted_) {
        const RECT old = EntryRect(before);
        user::invalidateRect(Window(), &old, false);
    }
    if (highlighted_ >= 0) {
        const RECT lit = EntryRect(highlighted_);
        user::invalidateRect(Window(), &lit, false);
    }
}

void DropDownList::Pick(POINT client) {
    const int index = EntryAt(client);
    // Releasing outside the entries closes the list; a heading or separator leaves it open.
    if (index < 0) {
        Close();
        return;
    }
    const std::string& entry = entries_[static_cast<size_t>(index)];
    if (KindOf(entry) != Kind::kCommand) return;
    const uintptr_t text = user::makeMessageText(entry);
    // Example: the third entry posts identifier 102. The posted text belongs to the receiver; a
    // failed post takes it back.
    if (!user::postMessage(commands_, WM_COMMAND, static_cast<WPARAM>(kFirstEntryId + index),
                           static_cast<LPARAM>(text)))
        user::takeMessageText(text);  // nobody to receive it
    Close();
}

void DropDownList::Tick() {
    POINT screen = user::getCursorPos();
    RECT popup{};
    user::getWindowRect(Window(), &popup);
    // The pointer is compared with the popup's outer rectangle in screen coordinates.
    if (keepOpen_ || gdi::ptInRect(popup, screen)) return;
    Close();
}

bool DropDownList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_PAINT:
            PaintWindow(Window(), [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOUSEMOVE:
            Track(point, (wParam & MK_LBUTTON) != 0);
            return true;
        case WM_LBUTTONDOWN:
            // Capture makes the button release arrive here even outside the popup, where Pick
            // closes the list.
            user::setCapture(Window());
            Track(point, true);
            return true;
        case WM_LBUTTONUP:
            if (user::getCapture() == Window()) user::releaseCapture();
            Pick(point);
            return true;
        case WM_TIMER:
            if (wParam == kCloseTimer) Tick();
            return true;
        default:
            return false;
    }
}

}  // namespace skin
