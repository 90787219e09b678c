#pragma once
// A platform window that the toolkit takes over: its procedure is replaced by the object's,
// its button type becomes owner-drawn so that the platform draws nothing, and what the
// object does not handle goes on to the procedure it had. Release gives the window back as
// it was; a window that goes first lets go of the object by itself.

#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/types.h"

namespace skin {

class SkinnedControl {
public:
    SkinnedControl() = default;
    virtual ~SkinnedControl();
    SkinnedControl(const SkinnedControl&) = delete;
    SkinnedControl& operator=(const SkinnedControl&) = delete;

    HWND Window() const { return hwnd_; }
    // Restores the window's procedure and its type bits.
    void Release();
    // While off, state changes do not repaint.
    void SetRedraw(bool allowed) { redraw_ = allowed; }

protected:
    // False when the window is gone or taken over already. With `ownerDrawn` the low four
    // style bits become the owner-drawn button type until release.
    bool Subclass(HWND hwnd, bool ownerDrawn);
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // Called as the window goes, before the object lets go of it.
    virtual void OnWindowGone() {}
    LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam);
    void Repaint();
    // The press of a push button of either kind: a press or double click captures the pointer
    // and shows the button pressed, losing the capture lifts it, enabling repaints. False for
    // every other message.
    bool OnPressMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& pressed, LRESULT& result);

    HWND hwnd_ = nullptr;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Forget();

    WNDPROC previous_ = nullptr;
    DWORD originalType_ = 0;
    bool ownerDrawn_ = false;
    bool redraw_ = true;
};

}  // namespace skin
