#pragma once
// The toolkit's six window classes and the windows made from them. The classes are
// registered on first use under the module's lock, so two windows made at once register a
// class once; a class registered earlier is reused. The four header and bar classes are
// superclasses of "STATIC": they take its class style, cursor and background, and what their
// windows do not handle goes on to the "STATIC" procedure.
//
// A SkinWindow object receives its window's messages from WM_NCCREATE until WM_NCDESTROY.

#include <string_view>

#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/types.h"

namespace skin {

enum class SkinClass { kDialogHeader, kAppHeader, kConnectBar, kButtonBar, kMenuView, kKeyVisual };

const char* ClassName(SkinClass skinClass);
// True when the class is registered, now or by an earlier window.
bool RegisterSkinClass(SkinClass skinClass);
// Before the component unloads: its procedures go with it. A class that still has windows
// stays.
void UnregisterSkinClasses();

class SkinWindow;
// The procedure shared by the toolkit's classes.
LRESULT DispatchSkinMessage(SkinClass skinClass, HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam);

class SkinWindow {
public:
    SkinWindow() = default;
    virtual ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    HWND Window() const { return hwnd_; }

protected:
    // False when the class cannot be registered or the window refuses creation.
    bool CreateSkinWindow(SkinClass skinClass, DWORD exStyle, DWORD style, const RECT& rect,
                          HWND parent, int id, std::string_view text = {});
    void DestroySkinWindow();

    // A message of the window; false passes it on to the class's base procedure.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    LRESULT CallBase(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend LRESULT DispatchSkinMessage(SkinClass skinClass, HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam);

    HWND hwnd_ = nullptr;
    SkinClass class_ = SkinClass::kMenuView;
};

}  // namespace skin
