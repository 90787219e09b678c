#pragma once
// The teaser: a page from the provider that the band shows while online, loaded in two stages
// through frames of the layout page and watched by a timer. The main window hands it its
// events. Until the layout page can load it, the teaser only remembers that it was set up.

#include <string>

#include "idl/kernel.h"
#include "platform/com/com_ptr.h"
#include "platform/user/types.h"

class ViewFrame;

class Teaser {
public:
    Teaser() = default;
    virtual ~Teaser() = default;
    Teaser(const Teaser&) = delete;
    Teaser& operator=(const Teaser&) = delete;

    virtual void Init(HWND owner, ViewFrame& viewFrame,
                      platform::ComPtr<IAccessModeProfile> profile);
    virtual void StateChanged(bool online);
    virtual void FrameLoaded(const std::string& name);
    virtual void Shutdown();
    // The teaser's own messages on the owner window (its watchdog timer); true when taken.
    virtual bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result);

protected:
    bool initialised_ = false;
    platform::ComPtr<IAccessModeProfile> profile_;
};
