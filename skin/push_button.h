#pragma once
// A dialog's push button, drawn from the skin: an image with the caption below it (five
// pictures named image base + one of "IACOD"), or the three-piece look ("BTN_L", "BTN_M",
// "BTN_R" and their hover and default variants) with the caption on it. The third text field
// places the button in the dialog's button area; the dialog's default button and the focused
// push button share a slot, so that only one of them wears the default look.

#include <array>
#include <string>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "skin/button_text.h"
#include "skin/skinned_control.h"

namespace skin {

class PushButton;

// Shared by a dialog's push buttons.
struct DefaultButtonSlot {
    PushButton* defaultButton = nullptr;
    PushButton* focused = nullptr;
};

class PushButton final : public SkinnedControl {
public:
    enum State { kDisabled, kNormal, kPressed, kHovering, kDefaultLook, kStateCount };

    ~PushButton() override;
    // `slot` may be null (a button outside a dialog).
    bool TakeOver(HWND hwnd, const platform::Library& library, DefaultButtonSlot* slot);

    const PushButtonText& Text() const { return text_; }
    int Order() const { return text_.order; }
    // The "I" picture's width, 0 without one.
    int ImageWidth() const { return imageSize_.cx; }
    // The look the next paint shows.
    State CurrentState() const;
    // The dialog switches its default button's look off while another button has the focus.
    void SetDefaultLook(bool on);
    // Becomes the dialog's default button, wearing the default look.
    void MakeDefault();
    bool IsDefault() const { return isDefault_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnWindowGone() override;

private:
    void Parse();
    void Size();
    void Paint(HDC dc);
    void PaintImage(HDC dc, State state);
    void PaintThreePiece(HDC dc, State state);
    void FocusChanged(bool gained);
    void MouseMove(LPARAM lParam);
    void ButtonUp();
    void LeaveSlot();

    const platform::Library* library_ = nullptr;
    DefaultButtonSlot* slot_ = nullptr;
    PushButtonText text_;
    std::array<platform::gdi::UniqueBitmap, kStateCount> images_;
    // The three-piece look: left, middle and right for normal, middle while hovered or
    // pressed, and the default look's three.
    enum Piece { kLeft, kMiddle, kRight, kMiddleOver, kLeftDefault, kMiddleDefault, kRightDefault };
    std::array<platform::gdi::UniqueBitmap, 7> pieces_;
    platform::gdi::UniqueFont font_;
    SIZE textSize_{};
    SIZE imageSize_{};
    POINT imagePos_{};
    RECT textRect_{};
    bool pressed_ = false;
    bool hovering_ = false;
    bool focused_ = false;
    bool drawFocusOnce_ = false;
    bool isDefault_ = false;
    bool defaultLook_ = false;
};

}  // namespace skin
