/*
 * Keeps the button bar's window, its two pictures and three parallel lists (skin objects, button
 * windows, captions), all indexed by the order of AddButton calls. AddButton makes each button's
 * child id equal to that index, so a WM_COMMAND from button k maps straight back to captions_[k].
 * Create must run first, since AddButton refuses while the bar has no window. Moving or resizing
 * the bar places every button again from its own window text.
 */
#include "skin/button_bar.h"

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// Assumed when the picture is missing.
constexpr int kFallbackPictureHeight = 60;
// The size of a plain button that has no pictures.
constexpr SIZE kPlainButton{120, 32};

}  // namespace

bool ButtonBar::Create(HWND parent, HWND commands, const platform::Library& library) {
    library_ = &library;
    commands_ = commands;
    // Neither load is checked here; Height and Paint take kFallbackPictureHeight when picture_ is
    // null.
    picture_.reset(gdi::loadBitmap(library, "BG_BUTTONBAR"));
    blank_.reset(gdi::loadBitmap(library, "TILE_BLANK"));
    return CreateSkinWindow(SkinClass::kButtonBar, 0, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, {},
                            parent, 0);
}

void ButtonBar::Destroy() {
    // The three lists are emptied together because AddButton and WM_COMMAND rely on their lengths
    // being equal.
    buttons_.clear();
    windows_.clear();
    captions_.clear();
    DestroySkinWindow();
}

int ButtonBar::Height() const {
    const int picture = picture_ ? BitmapSize(picture_.get()).cy : kFallbackPictureHeight;
    // The picture plus 24 pixels of blank strip, so 60 + 24 = 84 when the picture is missing.
    return picture + 24;
}

bool ButtonBar::AddButton(const std::string& description, const std::string& entries) {
    if (!Window()) return false;
    // The next index becomes the child id, so the first button gets id 0 and posts command 1.
    const auto id = static_cast<uintptr_t>(windows_.size());
    HWND hwnd = user::createWindow(0, WC_BUTTON, description,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, kButtonTop,
                                   kPlainButton.cx, kPlainButton.cy, Window(), user::childId(id));
    if (!hwnd) return false;
    auto button = std::make_unique<BarButton>();
    // No folder is given, so the pictures come from the resource library. On failure a null skin
    // object is still stored, keeping the lists aligned with windows_.
    if (button->TakeOver(hwnd, *library_)) {
        if (!entries.empty()) button->SetDropDown(entries, false, commands_);
    } else {
        button.reset();
    }
    windows_.push_back(hwnd);
    buttons_.push_back(std::move(button));
    captions_.push_back(ParseBarButtonText(description).caption);
    // The window starts at x 0 and is moved to the text's left field; the text's top field is
    // ignored in favour of kButtonTop.
    PlaceButtons();
    return true;
}

void ButtonBar::PlaceButtons() {
    for (HWND hwnd : windows_) {
        // The left field is read from the window's current text on each pass, so a changed text
        // moves the button at the next WM_MOVE or WM_SIZE.
        const int left = ParseBarButtonText(user::windowText(hwnd)).left;
        user::setWindowPos(hwnd, HWND_BOTTOM, left, kButtonTop, 0, 0,
                           SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void ButtonBar::Paint(HDC dc) {
    RECT client{};
    user::getClientRect(Window(), &client);
    const int w = client.right;
    const int h = client.bottom;
    const int b = picture_ ? BitmapSize(picture_.get()).cy : kFallbackPictureHeight;
    // The picture as it is, not stretched: what it does not cover stays.
    DrawBitmapPart(dc, picture_.get(), 0, 0, w, h, 0, 0);
    const POINT border[] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1},
                            {0, 0}, {0, b - 1}, {w, b - 1}};
    // The strip stays inside the border, which would otherwise lose its bottom line.
    FillPattern(dc, {1, b, w - 1, h - 1}, blank_.get());
    DrawPolyline(dc, border, kBlack);
}

bool ButtonBar::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT:
            PaintWindow(Window(), [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOVE:
        case WM_SIZE:
            PlaceButtons();
            return false;
        case WM_COMMAND: {
            const size_t id = LOWORD(wParam);
            if (id < captions_.size()) PostCommand(id + 1, PostedText(captions_[id]));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace skin
