#pragma once
// The skinned tab control, made from a dialog's "STATIC" whose text is "OvTabCtrl": a row of
// tabs drawn from the tab pictures ("TAB_LA", "TAB_MA", "TAB_RA" for the selected tab, "TAB_LI",
// "TAB_MI", "TAB_RI" for the others; grey 192, 192, 192 shows the white beneath) above a
// blue-grey page. A click on a tab selects it and tells the parent with WM_COMMAND (the
// control's identifier, 1).

#include <array>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "skin/skinned_control.h"

namespace skin {

// The tabs' rectangles: each as wide as its caption plus both caps, at least one cap wide, 2
// pixels apart; `rowEnd` is where the row ends.
struct TabRow {
    std::vector<RECT> tabs;
    int rowEnd = 0;
};
TabRow LayOutTabs(int capWidth, int height, const std::vector<int>& captionWidths);

class TabControl final : public SkinnedControl {
public:
    static constexpr WORD kClickedNotification = 1;

    bool TakeOver(HWND hwnd, const platform::Library& library);
    void AddTab(const std::string& caption, uint32_t value);
    int Selected() const { return selected_; }
    size_t TabCount() const { return tabs_.size(); }
    RECT TabRect(size_t index) const { return tabs_[index].rect; }
    RECT Row() const { return row_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Tab {
        std::string caption;
        uint32_t value = 0;
        RECT rect{};
    };
    enum Picture {
        kLeftActive,
        kMiddleActive,
        kRightActive,
        kLeftOther,
        kMiddleOther,
        kRightOther,
        kSpacer,
        kPictureCount
    };

    void LayOut();
    void Click(POINT point);
    void EraseBackground(HDC dc);
    void Paint(HDC dc);
    void PaintTab(HDC dc, size_t index);

    HWND parent_ = nullptr;
    std::array<platform::gdi::UniqueBitmap, kPictureCount> pictures_;
    platform::gdi::UniqueFont normal_;
    platform::gdi::UniqueFont bold_;
    std::vector<Tab> tabs_;
    int selected_ = -1;
    RECT row_{};
};

}  // namespace skin
