#pragma once
// The key visual: a browser control on the skin's key-visual page, whose external object is a
// KeyvisualCallback aimed at the main window, shown in the band instead of the main browser
// while the layout is in key-visual mode.

#include "content/keyvisual_callback.h"
#include "platform/com/com_ptr.h"
#include "platform/user/types.h"

class KeyVisualView {
public:
    // The key visual's picture, and the height that it takes in the band: a strip of 25
    // pixels stays below the picture.
    static constexpr int kPictureHeight = 269;
    static constexpr int kHeight = kPictureHeight + 25;

    // A hidden control in `parent`; clicks go to `mainWindow`. False when it cannot be made.
    bool Create(HWND parent, HWND mainWindow, platform::ModuleCounter& module);
    void Destroy();
    HWND Window() const { return window_; }
    // Shows the view at (0, y) with `width`; returns the height used.
    int Place(int y, int width);
    void Hide();

private:
    HWND window_ = nullptr;
    platform::ComPtr<KeyvisualCallback> callback_;
};
