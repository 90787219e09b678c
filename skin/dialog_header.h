#pragma once
// The header of a dressed dialog (`OvDialogHeader`): a light grey band with the title in grey
// "Times New Roman" 21, the "HEADER_TINY" picture at its right end and a 3-pixel accent line
// below.

#include <string>

#include "skin/skin_window.h"

namespace skin {

class DialogHeader final : public SkinWindow {
public:
    static constexpr int kId = 65197;
    static constexpr int kAccentHeight = 3;

    // `picture` stays the caller's and must outlive the header.
    bool Create(HWND dialog, HBITMAP picture, int width, const std::string& title);
    void Destroy() { DestroySkinWindow(); }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HBITMAP picture_ = nullptr;
};

}  // namespace skin
