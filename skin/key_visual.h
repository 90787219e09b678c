#pragma once
// The key-visual frame, shown in the main window's band while no teaser is: the "KEYVISUAL"
// picture with a blank strip of 25 pixels below it, and a browser control on the skin's
// key-visual page, whose clicks reach the main window through KeyvisualCallback.

#include "platform/com/com_ptr.h"
#include "platform/com/object.h"
#include "platform/gdi/objects.h"
#include "skin/bar.h"
#include "skin/keyvisual_callback.h"

namespace skin {

class KeyVisual final : public Bar {
public:
    static constexpr int kStripHeight = 25;

    ~KeyVisual() override;
    bool Create(HWND parent, HWND commands, const platform::Library& library,
                platform::ModuleCounter& module);
    void Destroy();
    int Height() const override;
    HWND Browser() const { return browser_; }
    // "…/Oberfläche/standard/keyvisual.htm" below the skin's data root.
    static std::string PagePath();

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    platform::gdi::UniqueBitmap picture_;
    platform::gdi::UniqueBitmap blank_;
    platform::ComPtr<KeyvisualCallback> callback_;
    HWND browser_ = nullptr;
};

}  // namespace skin
