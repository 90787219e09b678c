#pragma once
// The application header at the top of the main window: the "HEADER" picture at its natural
// size, with black lines along its top, left and right edges.

#include "platform/gdi/objects.h"
#include "skin/bar.h"

namespace skin {

class AppHeader final : public Bar {
public:
    bool Create(HWND parent, const platform::Library& library);
    void Destroy();
    int Height() const override;

protected:
    RECT PlaceIn(const RECT& row) const override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    platform::gdi::UniqueBitmap picture_;
};

}  // namespace skin
