#pragma once
// What the four bars of the main window share: a toolkit window in the view frame, the skin's
// resource library, the window their commands are posted to, and their place in the stack.

#include "platform/system/library.h"
#include "skin/skin_window.h"

namespace skin {

class Bar : public SkinWindow {
public:
    // Places the bar at the area's left and right edges, `y` below its top, at the bar's own
    // height; the area's bottom grows by that height. Returns `y` + the height, where the next
    // bar starts.
    int Layout(RECT& area, int y);
    const RECT& Place() const { return place_; }
    virtual int Height() const = 0;

protected:
    // Where the bar goes within the row the stack gives it.
    virtual RECT PlaceIn(const RECT& row) const { return row; }
    // Commands reach the main window later, when the click handling has returned.
    void PostCommand(WPARAM wParam, LPARAM lParam) const;
    // A text that the receiver of a posted command takes and frees.
    static LPARAM PostedText(const std::string& text);

    const platform::Library* library_ = nullptr;
    HWND commands_ = nullptr;
    RECT place_{};
};

}  // namespace skin
