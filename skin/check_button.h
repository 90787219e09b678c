#pragma once
// A check box or radio button drawn from the skin: the mark from a strip of four pictures
// ("CHECKBTN" or "RADIOBTN": checked, unchecked, checked disabled, unchecked disabled) with the
// caption beside it, which may run over several lines. "#b" after the caption draws it
// semi-bold. A radio button checks itself and unchecks the others of its group.

#include <string>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "skin/button_text.h"
#include "skin/skinned_control.h"

namespace skin {

class CheckButton final : public SkinnedControl {
public:
    bool TakeOver(HWND hwnd, const platform::Library& library, bool radio);

    const CheckText& Text() const { return text_; }
    int Checked() const { return checked_; }
    // Which of the four pictures the next paint shows.
    int ImageIndex() const;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Parse();
    void Paint(HDC dc);
    void SetChecked(int checked);
    void CheckInGroup();
    void NotifyParent();

    const platform::Library* library_ = nullptr;
    bool radio_ = false;
    CheckText text_;
    platform::gdi::UniqueFont font_;
    platform::gdi::UniqueBitmap marks_;
    SIZE mark_{};
    SIZE textSize_{};
    int checked_ = 0;
    bool focused_ = false;
    bool enabled_ = true;
};

// A group box: its caption at the top left, a frame black on the top and left and light grey
// on the right and bottom.
class GroupBox final : public SkinnedControl {
public:
    bool TakeOver(HWND hwnd);

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Measure();

    std::string caption_;
    platform::gdi::UniqueFont font_;
    SIZE captionSize_{};
};

}  // namespace skin
