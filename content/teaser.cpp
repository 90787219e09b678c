/*
 * Only Init and Shutdown have any effect. Init keeps the profile once and ignores later calls
 * until Shutdown clears the flag and releases the profile.
 */
#include "content/teaser.h"

void Teaser::Init(HWND, ViewFrame&, platform::ComPtr<IAccessModeProfile> profile) {
    if (initialised_) return;
    profile_ = std::move(profile);
    initialised_ = true;
}

void Teaser::StateChanged(bool) {}

void Teaser::FrameLoaded(const std::string&) {}

void Teaser::Shutdown() {
    initialised_ = false;
    profile_.reset();
}

bool Teaser::HandleMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
