/*
 * Receives script calls from the browser pages and passes them on. Layout calls go straight to the
 * layout target, command definitions go to the command table, and events are posted to the main
 * window as messages. Attach supplies all three; until then the layout and command calls do
 * nothing or fail with E_FAIL, and posts are dropped. A text carried by a posted message is a heap
 * copy that the receiver takes; when a post fails, the sender takes it back so that it is freed.
 */
#include "core/script_callback.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/command_table.h"
#include "core/posted_text.h"
#include "core/window_messages.h"
#include "platform/browser/browser.h"
#include "platform/strings/bstr.h"
#include "platform/strings/text.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"
#include "resources/resource_ids.h"

using platform::bstrToUtf8;

namespace {

constexpr const char* kMainViewFrame = "mainView";

// x + w as a window coordinate; a page's overlarge numbers stop at the end of 32 bits, beyond
// the coordinates a view may take, so that the view frame refuses them.
LONG farEdge(uint32_t start, uint32_t extent) {
    // E.g. x = 4,000,000,000 and w = 1,000,000,000 add up to 5,000,000,000 in 64 bits and come out
    // as 2,147,483,647.
    const uint64_t edge = static_cast<uint64_t>(start) + extent;
    return static_cast<LONG>(std::min<uint64_t>(edge, std::numeric_limits<LONG>::max()));
}

// The same clamp applies to the near edge, so a start above 2,147,483,647 cannot wrap to a
// negative coordinate.
LONG nearEdge(uint32_t start) {
    return static_cast<LONG>(std::min<uint64_t>(start, std::numeric_limits<LONG>::max()));
}

}  // namespace

platform::ComPtr<ScriptCallback> ScriptCallback::Make(platform::ModuleCounter& module) {
    // Made with a null outer object; if allocation fails, the result is an empty pointer, and
    // otherwise the reference added here goes to the returned pointer.
    auto* made = new (std::nothrow) ScriptCallback(nullptr, module);
    if (!made) return {};
    made->AddRef();
    return platform::ComPtr<ScriptCallback>::adopt(made);
}

// The pointers are only stored, not owned; a null one turns the calls that need it into no-ops or
// E_FAIL.
void ScriptCallback::Attach(LayoutTarget* layoutTarget, HWND mainWindow, CommandTable* commands) {
    layoutTarget_ = layoutTarget;
    mainWindow_ = mainWindow;
    commands_ = commands;
}

// Only the script interface and IDispatch are answered, both with the IScriptCallback pointer.
void* ScriptCallback::findInterface(const IID& iid) {
    if (iid == IID_IScriptCallback || iid == IID_IDispatch)
        return static_cast<IScriptCallback*>(this);
    return nullptr;
}

void ScriptCallback::Post(UINT message, WPARAM wParam) const {
    // A WM_COMMAND's wParam is a command id, not a text, so only other messages have a text to
    // reclaim.
    if (mainWindow_ && platform::user::postMessage(mainWindow_, message, wParam, 0)) return;
    // Nobody receives the text that the message would have carried.
    if (message != WM_COMMAND) TakePostedText(wParam);
}

// Menu pop-ups, leaving a menu, properties and tabs are accepted and ignored.
HRESULT ScriptCallback::PopupMenu(BSTR, uint32_t, uint32_t, uint32_t, BSTR) { return S_OK; }

HRESULT ScriptCallback::LeaveMenu() { return S_OK; }

HRESULT ScriptCallback::OnClick(BSTR bstrItem) {
    // "ONLINE" and "HANGUP" become the connect and hang-up commands. Any other item travels as
    // text in the lParam of a WM_COMMAND with id 0, and only when a main window is attached.
    lastClicked_ = bstrToUtf8(bstrItem);
    if (lastClicked_ == "ONLINE") {
        Post(WM_COMMAND, ID_CONNECT);
    } else if (lastClicked_ == "HANGUP") {
        Post(WM_COMMAND, ID_HANGUP);
    } else if (mainWindow_) {
        // Each click carries its own copy, so a second click before the first is handled
        // neither replaces nor repeats it.
        const auto text = static_cast<LPARAM>(MakePostedText(lastClicked_));
        if (!platform::user::postMessage(mainWindow_, WM_COMMAND, 0, text)) TakePostedText(text);
    }
    return S_OK;
}

HRESULT ScriptCallback::OnProp(BSTR) { return S_OK; }

// The layout target hears of every loaded frame with its element collection, or with an empty one
// when elems is null or lacks the interface. The main view, whose name is compared ignoring case,
// then gets a message without text, and any other frame gets one carrying its name.
HRESULT ScriptCallback::OnLoad(BSTR frameName, IDispatch* elems) {
    const std::string name = bstrToUtf8(frameName);
    if (layoutTarget_) {
        platform::ComPtr<IHTMLElementCollection> collection;
        if (elems)
            elems->QueryInterface(platform::browser::IID_IHTMLElementCollection,
                                  collection.outVoid());
        layoutTarget_->FrameLoaded(name, std::move(collection));
    }
    if (platform::equalsNoCase(name, kMainViewFrame))
        Post(kMainViewLoadedMessage, 0);
    else
        Post(kFrameLoadedMessage, MakePostedText(name));
    return S_OK;
}

HRESULT ScriptCallback::OnUnload(BSTR frameName) {
    Post(kFrameUnloadedMessage, MakePostedText(bstrToUtf8(frameName)));
    return S_OK;
}

// When the script ends, the main window is asked to close.
HRESULT ScriptCallback::OnEnd(VARIANT) {
    Post(WM_CLOSE, 0);
    return S_OK;
}

// No images are supplied: the out pointer is cleared and E_FAIL is returned.
HRESULT ScriptCallback::GetImage(BSTR, IDispatch** image) {
    if (image) *image = nullptr;
    return E_FAIL;
}

HRESULT ScriptCallback::AddTab(BSTR, uint32_t) { return S_OK; }

HRESULT ScriptCallback::AddButton(BSTR caption, BSTR menu) {
    if (layoutTarget_) layoutTarget_->AddButton(bstrToUtf8(caption), bstrToUtf8(menu));
    return S_OK;
}

HRESULT ScriptCallback::AddConnectMenu(BSTR menu) {
    if (layoutTarget_) layoutTarget_->SetConnectMenu(bstrToUtf8(menu));
    return S_OK;
}

HRESULT ScriptCallback::AddPartnerButton(BSTR imgName, BSTR menu) {
    if (layoutTarget_) layoutTarget_->SetPartnerButton(bstrToUtf8(imgName), bstrToUtf8(menu));
    return S_OK;
}

HRESULT ScriptCallback::SetPage(uint32_t id, BSTR targetFrame, BSTR targetSec, BSTR content,
                                ESectionContentType typ) {
    if (layoutTarget_) {
        layoutTarget_->SetPage(id, bstrToUtf8(targetFrame), bstrToUtf8(targetSec),
                               bstrToUtf8(content), typ);
    }
    return S_OK;
}

HRESULT ScriptCallback::AddView(BSTR name, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                                BSTR content) {
    if (!layoutTarget_) return E_FAIL;
    // E.g. x = 10, y = 20, w = 300, h = 200 give the rectangle from (10, 20) to (310, 220); the
    // view's answer becomes S_OK or E_FAIL.
    const RECT rect{nearEdge(x), nearEdge(y), farEdge(x, w), farEdge(y, h)};
    return layoutTarget_->AddView(bstrToUtf8(name), rect, bstrToUtf8(content)) ? S_OK : E_FAIL;
}

// A plain command gets an empty offline-arguments field, which AddOfflineCommand fills instead.
HRESULT ScriptCallback::AddCommand(BSTR key, BSTR app, BSTR args) {
    if (!commands_) return E_FAIL;
    commands_->Add({bstrToUtf8(key), bstrToUtf8(app), bstrToUtf8(args), std::string()});
    return S_OK;
}

HRESULT ScriptCallback::AddOfflineCommand(BSTR key, BSTR app, BSTR args, BSTR offlArgs) {
    if (!commands_) return E_FAIL;
    commands_->Add({bstrToUtf8(key), bstrToUtf8(app), bstrToUtf8(args), bstrToUtf8(offlArgs)});
    return S_OK;
}

// The URL is posted as text, so the main window handles it when it gets the message.
HRESULT ScriptCallback::OpenBrowser(BSTR url) {
    Post(kOpenBrowserMessage, MakePostedText(bstrToUtf8(url)));
    return S_OK;
}
