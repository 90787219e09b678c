/*
 * Draws a subclassed push button from bitmaps in one of two looks, chosen by its window text. One
 * look uses a picture per state with the caption below it; the other uses three pieces with a
 * stretched middle and the caption inside. Parse loads the pictures and font and measures the
 * caption, Size fits the window to them, and CurrentState picks the state each paint draws. The
 * buttons of a dialog share a DefaultButtonSlot that records the default and the focused button,
 * so focus moves the default look between them.
 */
#include "skin/push_button.h"

#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/button.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// One letter per state is appended to text_.imageBase, in the order of the State values that index
// images_.
constexpr const char kStateLetters[] = "IACOD";
// These are loaded into pieces_ in this order, and only for three-piece buttons.
constexpr const char* kPieceNames[] = {"BTN_L",  "BTN_M",  "BTN_R", "BTN_MO",
                                       "BTN_LD", "BTN_MD", "BTN_RD"};

void resizeKeepingPlace(HWND hwnd, int width, int height) {
    user::setWindowPos(hwnd, nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

PushButton::~PushButton() { LeaveSlot(); }

bool PushButton::TakeOver(HWND hwnd, const platform::Library& library, DefaultButtonSlot* slot) {
    // The style is read before subclassing, and a default push button takes the slot's default
    // place at once.
    const auto type = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    if (!Subclass(hwnd, true)) return false;
    library_ = &library;
    slot_ = slot;
    if (type == BS_DEFPUSHBUTTON) {
        isDefault_ = true;
        defaultLook_ = true;
        if (slot_) slot_->defaultButton = this;
    }
    Parse();
    Size();
    return true;
}

void PushButton::Parse() {
    text_ = ParsePushButtonText(user::windowText(hwnd_));
    for (int state = 0; state < kStateCount; ++state) {
        images_[state].reset(gdi::loadBitmap(*library_, text_.imageBase + kStateLetters[state]));
    }
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        // Image buttons clear their pieces, so a text change from the three-piece look to the
        // image look leaves none behind.
        pieces_[piece].reset(text_.threePiece ? gdi::loadBitmap(*library_, kPieceNames[piece])
                                              : nullptr);
    }
    font_ = text_.largeCaption > 0 ? MakeFont(kTimes, text_.largeCaption, FW_BOLD)
                                   : MakeFont(kArial, 11);
    HDC dc = user::getDC(nullptr);
    {
        gdi::ScopedSelection selected(dc, font_.get());
        textSize_ = gdi::textExtent(dc, text_.caption);
    }
    user::releaseDC(nullptr, dc);
    textSize_.cx += 6;
    // The disabled picture sets the image size, and in Size it also decides whether an image
    // button is resized at all.
    imageSize_ = BitmapSize(images_[kDisabled].get());
}

void PushButton::Size() {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    // For example, a 54-pixel caption widened to 60 and a 48-pixel picture give a width of 62,
    // with the picture centred at x 7.
    const int width = std::max(textSize_.cx, imageSize_.cx) + 2;
    if (!text_.threePiece) {
        imagePos_ = {(width - imageSize_.cx) / 2, 0};
        if (images_[kDisabled]) {
            const int height = textSize_.cy + imageSize_.cy + 2;
            resizeKeepingPlace(hwnd_, width, height);
            textRect_ = {0, imageSize_.cy + 2, width, height};
        } else {
            // Without its first picture the button keeps the template's size.
            imagePos_ = {0, 0};
            textRect_ = {0, 2, client.right, client.bottom};
        }
        return;
    }
    // Three-piece buttons keep the template's size unless the caption is large; in that case they
    // take the fitted width and the caption height plus 16.
    if (text_.largeCaption > 0) resizeKeepingPlace(hwnd_, width, textSize_.cy + 16);
}

PushButton::State PushButton::CurrentState() const {
    // States are checked in priority order: disabled, pressed, then hovering. The default look is
    // shown for the focused button, and for the default button while it holds the look.
    if (!user::isWindowEnabled(hwnd_)) return kDisabled;
    if (pressed_) return kPressed;
    if (hovering_) return kHovering;
    if (!focused_ && !(isDefault_ && defaultLook_)) return kNormal;
    return kDefaultLook;
}

void PushButton::SetDefaultLook(bool on) {
    if (defaultLook_ == on) return;
    defaultLook_ = on;
    Repaint();
}

void PushButton::MakeDefault() {
    // The previous default loses its place and repaints; the new default shows the default look
    // only when no other button of the slot has focus.
    if (slot_ && slot_->defaultButton && slot_->defaultButton != this) {
        slot_->defaultButton->isDefault_ = false;
        slot_->defaultButton->Repaint();
    }
    isDefault_ = true;
    defaultLook_ = !(slot_ && slot_->focused && slot_->focused != this);
    if (slot_) slot_->defaultButton = this;
    Repaint();
}

void PushButton::Paint(HDC dc) {
    const State state = CurrentState();
    if (text_.threePiece) {
        PaintThreePiece(dc, state);
    } else {
        PaintImage(dc, state);
    }
}

void PushButton::PaintImage(HDC dc, State state) {
    DrawBitmap(dc, images_[state].get(), imagePos_.x, imagePos_.y);
    // The focus rectangle is drawn on one paint after a focus change, or after a mouse leave while
    // focused, and then not again until the next such event.
    if (drawFocusOnce_) {
        gdi::drawFocusRect(dc, {imagePos_.x + 5, imagePos_.y + 5, imagePos_.x + imageSize_.cx - 5,
                                imagePos_.y + imageSize_.cy - 5});
        drawFocusOnce_ = false;
    }
    gdi::ScopedSelection selected(dc, font_.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, state == kDisabled ? kDisabledGrey : kBlack);
    RECT rect = textRect_;
    gdi::drawText(dc, text_.caption, rect, DT_CENTER | DT_SINGLELINE);
}

void PushButton::PaintThreePiece(HDC dc, State state) {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    const bool defaultLook = state == kDefaultLook;
    const bool over = state == kPressed || state == kHovering;
    HBITMAP left = pieces_[defaultLook ? kLeftDefault : kLeft].get();
    HBITMAP middle = pieces_[defaultLook ? kMiddleDefault : (over ? kMiddleOver : kMiddle)].get();
    HBITMAP right = pieces_[defaultLook ? kRightDefault : kRight].get();
    const SIZE leftSize = BitmapSize(left);
    const SIZE rightSize = BitmapSize(right);
    DrawBitmap(dc, left, 0, 0);
    // For example, a 100-pixel client with 8-pixel end pieces stretches the middle over 84 pixels
    // from x 8, all at the left piece's height.
    StretchBitmap(dc, middle, leftSize.cx, 0, client.right - rightSize.cx - leftSize.cx,
                  leftSize.cy);
    DrawBitmap(dc, right, client.right - rightSize.cx, 0);
    RECT text{client.left + 5, client.top + 5, client.right - 5, client.bottom - 3};
    if (drawFocusOnce_) {
        gdi::drawFocusRect(dc, text);
        drawFocusOnce_ = false;
    }
    if (pressed_) text = gdi::offsetRect(text, 2, 1);
    gdi::ScopedSelection selected(dc, font_.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, state == kDisabled ? kDimText : over ? kWhite : kBlack);
    gdi::drawText(dc, text_.caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PushButton::FocusChanged(bool gained) {
    drawFocusOnce_ = true;
    focused_ = gained;
    // Gaining focus takes the default look from the default button, and losing focus gives the
    // look back.
    if (slot_) {
        if (gained) {
            slot_->focused = this;
            if (slot_->defaultButton && slot_->defaultButton != this)
                slot_->defaultButton->SetDefaultLook(false);
        } else {
            if (slot_->focused == this) slot_->focused = nullptr;
            if (slot_->defaultButton) slot_->defaultButton->SetDefaultLook(true);
        }
    }
    Repaint();
}

void PushButton::MouseMove(LPARAM lParam) {
    // While the mouse is captured, pressed_ follows whether the pointer is over the button;
    // otherwise the first move starts hovering and asks for one mouse-leave message.
    if (user::getCapture() == hwnd_) {
        RECT client{};
        user::getClientRect(hwnd_, &client);
        const bool inside = gdi::ptInRect(client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (inside != pressed_) {
            pressed_ = inside;
            Repaint();
        }
        return;
    }
    if (hovering_) return;
    hovering_ = true;
    Repaint();
    user::trackMouseLeave(hwnd_);
}

void PushButton::ButtonUp() {
    if (user::getCapture() != hwnd_) return;
    // The handle is copied before the command is sent, and capture is released only if this window
    // still holds it.
    HWND hwnd = hwnd_;
    if (pressed_) {
        user::sendMessage(user::getParent(hwnd), WM_COMMAND,
                          MAKEWPARAM(static_cast<WORD>(user::getDlgCtrlID(hwnd)), BN_CLICKED),
                          reinterpret_cast<LPARAM>(hwnd));
    }
    // The command may have ended the dialog and the button with it.
    if (user::getCapture() == hwnd) user::releaseCapture();
}

void PushButton::LeaveSlot() {
    if (!slot_) return;
    // Clearing the slot's pointers keeps other buttons from reaching a button that is gone.
    if (slot_->defaultButton == this) slot_->defaultButton = nullptr;
    if (slot_->focused == this) slot_->focused = nullptr;
}

void PushButton::OnWindowGone() { LeaveSlot(); }

bool PushButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // Press messages are offered to OnPressMessage first, along with pressed_.
    if (OnPressMessage(message, wParam, lParam, pressed_, result)) return true;
    switch (message) {
        case WM_PAINT:
            PaintWindow(hwnd_, [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOUSEMOVE:
            MouseMove(lParam);
            return true;
        case WM_MOUSELEAVE:
            hovering_ = false;
            // Leaving the button while focused re-arms the focus rectangle, so the repaint draws
            // it again.
            if (focused_) drawFocusOnce_ = true;
            Repaint();
            return true;
        case WM_LBUTTONUP:
            ButtonUp();
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            FocusChanged(message == WM_SETFOCUS);
            return true;
        case WM_SETTEXT:
            result = CallPrevious(message, wParam, lParam);
            Parse();
            Size();
            Repaint();
            return true;
        case WM_MOVE:
            // After a move, the button is fitted again and shown.
            Size();
            user::setWindowPos(
                hwnd_, nullptr, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            return true;
        case WM_GETDLGCODE:
            // Every button reports itself to the dialog manager as a default push button.
            result = DLGC_DEFPUSHBUTTON;
            return true;
        case BM_SETSTYLE:
            // Style changes are taken here and not passed on; the slot keeps track of the default
            // look instead.
            return true;
        default:
            return false;
    }
}

}  // namespace skin
