#pragma once
// The button bar below the application header: the "BG_BUTTONBAR" picture with a border and a
// line under it, a blank strip below, and the buttons that the layout page adds, each at the
// left position its text gives and 8 pixels down. A click on button k posts the command k + 1
// with the button's caption; its drop-down list opens below it.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "skin/bar.h"
#include "skin/bar_button.h"

namespace skin {

class ButtonBar final : public Bar {
public:
    static constexpr int kButtonTop = 8;

    bool Create(HWND parent, HWND commands, const platform::Library& library);
    void Destroy();
    int Height() const override;

    // Adds a button with the description "caption#picture#left#top" and its "|"-separated
    // drop-down entries (none when empty).
    bool AddButton(const std::string& description, const std::string& entries);
    size_t ButtonCount() const { return buttons_.size(); }
    HWND Button(size_t index) const { return windows_[index]; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Paint(HDC dc);
    void PlaceButtons();

    platform::gdi::UniqueBitmap picture_;
    platform::gdi::UniqueBitmap blank_;
    // A button whose pictures are missing stays a plain button: it has a window but no skin.
    std::vector<std::unique_ptr<BarButton>> buttons_;
    std::vector<HWND> windows_;
    std::vector<std::string> captions_;
};

}  // namespace skin
