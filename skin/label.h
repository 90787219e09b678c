#pragma once
// A dialog's text label, drawn by the skin: "text#size#background#colour", where a size above
// 0 sets the font's height ("b" in it makes the font bold), a background colour makes the label
// opaque in that colour, and a text colour replaces the window-text colour. Labels are white
// unless the template makes them transparent.

#include <string>

#include "platform/gdi/objects.h"
#include "skin/skinned_control.h"

namespace skin {

class Label final : public SkinnedControl {
public:
    bool TakeOver(HWND hwnd);

    // The frame's operations: each repaints the label and the part of the dialog under it.
    void SetWeight(int weight);
    void SetBold(bool bold) { SetWeight(bold ? 700 : 400); }
    void SetFace(const std::string& face);
    void SetSize(int height);
    void SetTextColour(COLORREF colour);
    void SetBackground(COLORREF colour);
    void SetTransparent(bool transparent);
    void SetBorder(bool border);
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    bool Transparent() const { return transparent_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Parse();
    void MakeFont();
    void Paint(HDC dc);
    // The label and what lies under it on the dialog, which a transparent label shows.
    void Refresh();

    std::string text_;
    std::string face_ = "Arial";
    int height_ = 11;
    int weight_ = 400;
    COLORREF background_ = 0xFFFFFF;
    COLORREF colour_ = 0;
    bool transparent_ = false;
    bool border_ = false;
    platform::gdi::UniqueFont font_;
};

}  // namespace skin
