#pragma once
// The notification area: the layout page's frame "notifFrame" with its newsticker lines, fed
// by the news service. The main window hands it its events. Until the news service exists the
// area cannot be initialised, and every operation leaves it as it is.

#include <string>

#include "platform/user/types.h"

class ViewFrame;

class NotificationArea {
public:
    NotificationArea() = default;
    virtual ~NotificationArea() = default;
    NotificationArea(const NotificationArea&) = delete;
    NotificationArea& operator=(const NotificationArea&) = delete;

    // False when the news service cannot be created; the area then stays uninitialised.
    virtual bool Init(HWND owner, ViewFrame& viewFrame);
    virtual void StateChanged(bool online);
    virtual void FrameLoaded(const std::string& name);
    virtual void FrameUnloaded(const std::string& name);
    // Whether the area keeps its news registration: false while the application is inactive
    // with the automatic hang-up armed.
    virtual void SetActive(bool active);
    virtual void Shutdown();
    // The area's own messages on the owner window (news arrived, its timer); true when taken.
    virtual bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result);
};
