#pragma once
// The view frame: the child window that fills the main window above its status bar. It hosts
// the main browser with the layout page, whose external object is the script callback, and
// keeps what the page declares: the bars' buttons and menus, the content slots (page table),
// the element collections of the loaded frames (frame table) and free views. When the layout
// has loaded, the frame takes the size of its band and the main window is sized around it.

#include <map>
#include <string>
#include <vector>

#include "content/page_table.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object.h"
#include "platform/user/types.h"

class CommandTable;
class ScriptCallback;

// A button of the button bar, or the connect bar's partner button: its caption or picture and
// the "|"-separated entries of its drop-down menu.
struct BarButton {
    std::string caption;
    std::string menu;
};

struct BarDeclarations {
    std::vector<BarButton> buttons;
    std::string connectMenu;
    BarButton partner;  // caption holds the picture's name
};

class ViewFrame {
public:
    // Area of the main browser before the bars are added.
    static constexpr RECT kDefaultBand{0, 0, 636, 294};

    ViewFrame();
    ~ViewFrame();
    ViewFrame(const ViewFrame&) = delete;
    ViewFrame& operator=(const ViewFrame&) = delete;

    // A visible child of `parent` over `rect` with the main browser on the layout page.
    // `extraHeight`: what the main window keeps below the frame (its status bar); `commands`:
    // the table that the page's commands go to; `module`: the component's object count, which
    // the page's callback object joins. False when the window cannot be made.
    bool Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight,
                CommandTable& commands, platform::ModuleCounter& module);
    void Destroy();
    HWND Window() const { return window_; }
    HWND MainBrowser() const { return browser_; }

    // The layout page's main frame has loaded.
    void LayoutLoaded();
    // The connection went online or offline.
    void SetOnline(bool online) { online_ = online; }
    bool Online() const { return online_; }
    // Lets the main browser load `url` with navigation flags.
    void Navigate(const std::string& url, uint32_t flags);
    // A keyboard message of the window's thread before the host's loop handles it; true when
    // the frame took it.
    bool PreTranslateMessage(MSG& msg);

    // What the layout page declares through its callback.
    void AddButton(const std::string& caption, const std::string& menu);
    void SetConnectMenu(const std::string& menu);
    void SetPartnerButton(const std::string& picture, const std::string& menu);
    const BarDeclarations& Bars() const { return bars_; }
    PageTable& Pages() { return pages_; }
    // A free browser view at `rect` on `content`; false when it cannot be made or `rect` does
    // not fit the window system's coordinates. A second view of the same name is shown, but the
    // table keeps the first.
    bool AddView(const std::string& name, const RECT& rect, const std::string& content);
    HWND View(const std::string& name) const;
    // A frame of the page has loaded: its element collection (may be null) replaces the one
    // kept under its name.
    void FrameLoaded(const std::string& name, platform::ComPtr<IUnknown> elements);
    // The element collection of a loaded frame; null when the frame has not loaded.
    IUnknown* FrameElements(const std::string& name) const;

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND window_ = nullptr;
    HWND browser_ = nullptr;
    int extraHeight_ = 0;
    bool online_ = false;
    platform::ComPtr<ScriptCallback> callback_;
    BarDeclarations bars_;
    PageTable pages_;
    std::map<std::string, platform::ComPtr<IUnknown>> frames_;
    std::map<std::string, HWND> views_;
};
