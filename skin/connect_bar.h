#pragma once
// The connect bar at the bottom of the main window: the "BG_CONNECTBAR" pattern with a base
// line, the disconnect and connect buttons (texts 40020 and 40021 of the component's
// resources) and the layout page's partner button. Online, only the disconnect button is
// enabled; offline, only the connect button; both until the first state arrives. The connect
// button and the partner button may carry drop-down lists, which open upwards.

#include <memory>
#include <string>

#include "platform/gdi/objects.h"
#include "skin/bar.h"
#include "skin/bar_button.h"

namespace skin {

class ConnectBar final : public Bar {
public:
    enum ButtonId { kConnect = 1, kDisconnect = 2, kPartner = 3 };
    // The command the disconnect button posts.
    static constexpr WPARAM kHangUpCommand = 32796;

    ConnectBar();
    ~ConnectBar() override;
    bool Create(HWND parent, HWND commands, const platform::Library& library);
    void Destroy();
    int Height() const override;

    void SetOnline(bool online);
    void SetConnectMenu(const std::string& entries);
    // Replaces the partner button: "caption#picture#left#top", its pictures from the skin's
    // "Partner" folder.
    void SetPartnerButton(const std::string& description, const std::string& entries);
    HWND Button(ButtonId id) const;
    // The skinned connect button; null when its pictures are missing.
    const BarButton* ConnectButton() const { return connect_.get(); }
    const BarButton* PartnerButton() const { return partner_.get(); }
    bool Online() const { return online_; }
    // Where the partner button's pictures lie, ending in "/".
    static std::string PartnerFolder();

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HWND MakeButton(int id, const std::string& description, int x, int y);
    void EraseBackground(HDC dc);

    platform::gdi::UniqueBitmap background_;
    std::unique_ptr<BarButton> connect_;
    std::unique_ptr<BarButton> disconnect_;
    std::unique_ptr<BarButton> partner_;
    HWND partnerWindow_ = nullptr;
    std::string partnerCaption_;
    bool online_ = false;
};

}  // namespace skin
