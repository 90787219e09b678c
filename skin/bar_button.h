#pragma once
// A button of the main window's bars, drawn from four pictures by state letter ("I" disabled,
// "A" normal, "O" hovering, "C" pressed), read from the skin's resource library or, when the
// owner names a folder, from picture files there. Without all four it stays a plain platform
// button. It draws no caption; its text gives the caption (which the bar posts with its
// command), the picture name and the place in the bar.

#include <array>
#include <memory>
#include <string>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "skin/button_text.h"
#include "skin/skinned_control.h"

namespace skin {

class DropDownList;

class BarButton final : public SkinnedControl {
public:
    enum State { kDisabled, kNormal, kHovering, kPressed, kStateCount };

    BarButton();
    ~BarButton() override;
    // `folder` (ending in "/") names where the pictures lie; empty: the resource library.
    // False, with the window given back as a plain button, when a picture is missing.
    bool TakeOver(HWND hwnd, const platform::Library& library, const std::string& folder = {});

    const BarButtonText& Text() const { return text_; }
    State CurrentState() const;
    // The "|"-separated entries of its drop-down list, opening above or below the button;
    // picks are posted to `commands`.
    void SetDropDown(const std::string& entries, bool upwards, HWND commands);
    const std::string& DropDownEntries() const { return entries_; }
    bool DropDownUpwards() const { return upwards_; }
    // The open drop-down list's window, 0 when none is open.
    HWND OpenDropDown() const;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnWindowGone() override;

private:
    // The four pictures, false when one is missing.
    bool LoadImages();
    // To the size of the "I" picture; `flags` adds positioning flags.
    void Resize(UINT flags);
    void Paint(HDC dc);
    void MouseMove(LPARAM lParam);
    void ButtonUp();
    void ShowDropDown();

    const platform::Library* library_ = nullptr;
    std::string folder_;
    BarButtonText text_;
    std::array<platform::gdi::UniqueBitmap, kStateCount> images_;
    bool pressed_ = false;
    bool hovering_ = false;
    bool drawFocusOnce_ = false;
    std::string entries_;
    bool upwards_ = false;
    HWND commands_ = nullptr;
    std::unique_ptr<DropDownList> dropDown_;
};

}  // namespace skin
