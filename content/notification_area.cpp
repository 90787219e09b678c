/*
 * Every operation here does nothing: Init reports failure, HandleMessage takes no message, and the
 * area keeps no state.
 */
#include "content/notification_area.h"

bool NotificationArea::Init(HWND, ViewFrame&) { return false; }

void NotificationArea::StateChanged(bool) {}

void NotificationArea::FrameLoaded(const std::string&) {}

void NotificationArea::FrameUnloaded(const std::string&) {}

void NotificationArea::SetActive(bool) {}

void NotificationArea::Shutdown() {}

bool NotificationArea::HandleMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
