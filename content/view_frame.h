#pragma once
// The view frame: the child window that fills the main window above its status bar and that
// will host the bars and the browser with the layout page. Its window is of the component's
// client class and carries the layout page's address as its text. When the layout has loaded,
// the frame takes the size of its band and the main window is sized around it.

#include <string>

#include "platform/user/types.h"

class ViewFrame {
public:
    // Area of the main browser before the bars are added.
    static constexpr RECT kDefaultBand{0, 0, 636, 294};

    ViewFrame() = default;
    ViewFrame(const ViewFrame&) = delete;
    ViewFrame& operator=(const ViewFrame&) = delete;

    // A visible child of `parent` over `rect`. `extraHeight`: what the main window keeps below
    // the frame (its status bar). False when the window cannot be made.
    bool Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight);
    void Destroy();
    HWND Window() const { return window_; }

    // The layout page's main frame has loaded.
    void LayoutLoaded();
    // A keyboard message of the window's thread before the host's loop handles it; true when
    // the frame took it.
    bool PreTranslateMessage(MSG& msg);

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND window_ = nullptr;
    int extraHeight_ = 0;
};
