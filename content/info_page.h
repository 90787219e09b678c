#pragma once
// The pushed-information page. It reads the user's "ShowInfo" value through the settings store
// it is handed when the window is first shown. Until the pushed packages are read it has
// nothing to show and its stamp never changes.

#include <cstdint>

#include "idl/kernel.h"
#include "platform/com/com_ptr.h"

class InfoPage {
public:
    InfoPage() = default;
    virtual ~InfoPage() = default;
    InfoPage(const InfoPage&) = delete;
    InfoPage& operator=(const InfoPage&) = delete;

    void Attach(platform::ComPtr<IKernelSettings> settings, uint32_t userKey) {
        settings_ = std::move(settings);
        userKey_ = userKey;
    }

    // Whether a page is there to show (the menu entry that shows it is enabled then).
    virtual bool HasPage() { return false; }
    // Whether the pushed information changed since it was last seen (after an update check).
    virtual bool StampChanged() { return false; }

protected:
    platform::ComPtr<IKernelSettings> settings_;
    uint32_t userKey_ = 0;
};
