#pragma once
// The view frame: the child window that fills the main window above its status bar. It stacks
// the skinned bars (application header, button bar, key visual or main browser, connect bar),
// hosts the main browser with the layout page, whose external object is the script callback,
// and keeps what the page declares: the bars' buttons and menus, the content slots (page
// table), the element collections of the loaded frames (frame table) and free views (view
// table). Each layout sizes the frame to its bars and the main window around it.

#include <string>

#include "content/frame_table.h"
#include "content/navigation_sound_guard.h"
#include "content/page_table.h"
#include "content/view_table.h"
#include "core/layout_target.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object.h"
#include "platform/system/library.h"
#include "platform/user/types.h"
#include "skin/app_header.h"
#include "skin/button_bar.h"
#include "skin/connect_bar.h"
#include "skin/key_visual.h"
#include "skin/tile_set.h"

class CommandTable;
class ScriptCallback;

class ViewFrame final : public LayoutTarget {
public:
    // Area of the main browser before the bars are added.
    static constexpr RECT kDefaultBand{0, 0, 636, 294};
    // What the band keeps below the main browser.
    static constexpr int kBrowserStrip = 21;

    ViewFrame();
    ~ViewFrame();
    ViewFrame(const ViewFrame&) = delete;
    ViewFrame& operator=(const ViewFrame&) = delete;

    // A visible child of `parent` over `rect` with the main browser on the layout page.
    // `extraHeight`: what the main window keeps below the frame (its status bar); `commands`:
    // the table that the page's commands go to; `module`: the component's object count, which
    // the page's callback objects join. False when the window cannot be made.
    bool Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight,
                CommandTable& commands, platform::ModuleCounter& module);
    void Destroy();
    HWND Window() const { return window_; }
    HWND MainBrowser() const { return browser_; }

    // The layout page's main frame has loaded: the key visual shows.
    void LayoutLoaded() { Layout(true); }
    // Stacks the bars with the key visual or the main browser in the band, sizes the frame to
    // them and the main window around it.
    void Layout(bool keyVisualMode);
    bool KeyVisualMode() const { return keyVisualMode_; }
    // The frame's rectangle as the last layout made it.
    const RECT& Current() const { return current_; }
    // The connection went online or offline: the connect bar follows, and offline the key
    // visual shows again.
    void SetOnline(bool online);
    bool Online() const { return online_; }
    // Lets the main browser load `url` with navigation flags.
    void Navigate(const std::string& url, uint32_t flags);
    // A keyboard or mouse message of the window's thread before the host's loop handles it:
    // offered to the page, so that its accelerators work. True when the page took it.
    bool PreTranslateMessage(MSG& msg);

    // LayoutTarget: what the layout page declares through its callback.
    void AddButton(const std::string& caption, const std::string& menu) override;
    void SetConnectMenu(const std::string& menu) override;
    void SetPartnerButton(const std::string& picture, const std::string& menu) override;
    void SetPage(uint32_t id, const std::string& frame, const std::string& section,
                 const std::string& content, ESectionContentType kind) override;
    // A free browser view at `rect` on `content`; false when it cannot be made or `rect` does
    // not fit the window system's coordinates. A second view of the same name is shown, but the
    // table keeps the first.
    bool AddView(const std::string& name, const RECT& rect, const std::string& content) override;
    // A frame of the page has loaded: its element collection (may be null) replaces the one
    // kept under its name.
    void FrameLoaded(const std::string& name,
                     platform::ComPtr<IHTMLElementCollection> elements) override;

    skin::ButtonBar& ButtonBar() { return buttonBar_; }
    skin::ConnectBar& ConnectBar() { return connectBar_; }
    skin::KeyVisual& KeyVisual() { return keyVisual_; }
    skin::AppHeader& Header() { return header_; }
    PageTable& Pages() { return pages_; }
    const FrameTable& Frames() const { return frames_; }
    const ViewTable& Views() const { return views_; }
    HWND View(const std::string& name) const { return views_.View(name); }
    // The element collection of a loaded frame; null when the frame has not loaded.
    IUnknown* FrameElements(const std::string& name) const { return frames_.Find(name); }

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void EraseBackground(HDC dc);

    HWND window_ = nullptr;
    HWND browser_ = nullptr;
    int extraHeight_ = 0;
    bool online_ = false;
    bool soundGuarded_ = false;
    platform::ComPtr<ScriptCallback> callback_;
    RECT current_{};
    bool keyVisualMode_ = true;
    // The skin's pictures, held while the frame lives; the bars draw with them.
    platform::Library skinLibrary_;
    skin::TileSet tiles_;
    skin::AppHeader header_;
    skin::ButtonBar buttonBar_;
    skin::ConnectBar connectBar_;
    skin::KeyVisual keyVisual_;
    FrameTable frames_;
    PageTable pages_;
    ViewTable views_;
    NavigationSoundGuard soundGuard_;
};
