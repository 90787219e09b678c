/*
 * Builds and paints the key-visual frame. Create loads the picture and the blank tile and makes
 * the skin window. It then opens a browser child over the picture's area, pointed at PagePath's
 * file, with a KeyvisualCallback as its external object that posts to the commands window.
 * OnMessage paints the picture and the strip below it. Destroy detaches the callback before the
 * window goes, and the destructor calls it.
 */
#include "skin/key_visual.h"

#include "platform/browser/browser.h"
#include "platform/gdi/bitmap.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "support/folders.h"
#include "support/format_string.h"
#include "support/settings_key.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

KeyVisual::~KeyVisual() { Destroy(); }

std::string KeyVisual::PagePath() {
    return FormatString("%s%s/%s/%s/standard/keyvisual.htm",
                        GetCommonAppDataDir(kComponentOberflaeche).c_str(), kSuiteDataFolder,
                        kBaseSuiteDataFolder, kComponentOberflaeche);
}

// Returns false only when the skin window cannot be made; if the browser window fails to open,
// browser_ stays null and Create still returns true.
bool KeyVisual::Create(HWND parent, HWND commands, const platform::Library& library,
                       platform::ModuleCounter& module) {
    library_ = &library;
    commands_ = commands;
    picture_.reset(gdi::loadBitmap(library, "KEYVISUAL"));
    blank_.reset(gdi::loadBitmap(library, "TILE_BLANK"));
    if (!CreateSkinWindow(SkinClass::kKeyVisual, 0, WS_CHILD | WS_VISIBLE | WS_BORDER, {}, parent,
                          0))
        return false;
    callback_ = KeyvisualCallback::Make(module, commands);
    const SIZE size = BitmapSize(picture_.get());
    const std::string page = "file://" + PagePath();
    // The browser covers exactly the picture at the frame's top-left, so the strip below it is
    // left to the frame's own painting.
    browser_ = user::createWindow(0, platform::browser::kBrowserClassName, page,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, size.cx, size.cy,
                                  Window(), nullptr);
    if (browser_) {
        platform::browser::setControlName(browser_, "keyvisual");
        // The page may call its external object as soon as it runs: it is there before the load.
        platform::browser::setExternal(browser_, callback_.get());
        platform::browser::navigate(browser_, page);
    }
    return true;
}

void KeyVisual::Destroy() {
    // Detaching first means any click the page still delivers is stored but posted to no window.
    if (callback_) callback_->Detach();
    callback_.reset();
    browser_ = nullptr;
    DestroySkinWindow();
}

int KeyVisual::Height() const { return BitmapSize(picture_.get()).cy + kStripHeight; }

bool KeyVisual::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PaintWindow(Window(), [this](HDC dc) {
                RECT client{};
                user::getClientRect(Window(), &client);
                const SIZE size = BitmapSize(picture_.get());
                DrawBitmap(dc, picture_.get(), 0, 0);
                // The strip spans the whole client width below the picture, tiled with the blank
                // bitmap; a 120-row picture, for example, gives a strip from row 120 to row 145.
                FillPattern(dc, {0, size.cy, client.right, size.cy + kStripHeight}, blank_.get());
            });
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        default:
            return false;
    }
}

}  // namespace skin
