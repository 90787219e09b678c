#include "platform/browser/browser.h"

#include <map>
#include <mutex>

#include <utility>

#include "platform/user/styles.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace platform::browser {

namespace {

struct BrowserState {
    ComPtr<IDispatch> external;
    std::vector<Navigation> navigations;
};

struct Browsers {
    std::mutex lock;
    std::map<HWND, BrowserState> states;
};

Browsers& browsers() {
    static Browsers* all = new Browsers;  // outlives the windows of every thread
    return *all;
}

LRESULT browserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Browsers& all = browsers();
        std::lock_guard guard(all.lock);
        all.states[hwnd] = {};
    }
    if (message == WM_NCDESTROY) {
        ComPtr<IDispatch> released;  // let go outside the lock: a release may call back
        Browsers& all = browsers();
        {
            std::lock_guard guard(all.lock);
            auto found = all.states.find(hwnd);
            if (found != all.states.end()) {
                released = std::move(found->second.external);
                all.states.erase(found);
            }
        }
    }
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

[[maybe_unused]] const bool registeredAtLoad = registerBrowserClass();

}  // namespace

bool registerBrowserClass() {
    static const bool registered = [] {
        user::WindowClass windowClass;
        windowClass.className = kBrowserClassName;
        windowClass.windowProc = browserProc;
        windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
        return user::registerClass(windowClass) != 0;
    }();
    return registered;
}

bool isBrowser(HWND window) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    return all.states.count(window) != 0;
}

bool setExternal(HWND browser, IDispatch* external) {
    ComPtr<IDispatch> replaced;
    if (external) external->AddRef();
    ComPtr<IDispatch> held = ComPtr<IDispatch>::adopt(external);
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.states.find(browser);
    if (found == all.states.end()) return false;
    replaced = std::exchange(found->second.external, std::move(held));
    return true;
}

ComPtr<IDispatch> external(HWND browser) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.states.find(browser);
    return found == all.states.end() ? ComPtr<IDispatch>() : found->second.external;
}

bool navigate(HWND browser, std::string_view url, uint32_t flags, std::string_view targetFrame) {
    if (url.empty()) return false;
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.states.find(browser);
    if (found == all.states.end()) return false;
    found->second.navigations.push_back({std::string(url), flags, std::string(targetFrame)});
    return true;
}

std::vector<Navigation> navigations(HWND browser) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.states.find(browser);
    return found == all.states.end() ? std::vector<Navigation>() : found->second.navigations;
}

HWND findBrowser(HWND ancestor) {
    for (HWND child = user::getWindow(ancestor, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT)) {
        if (isBrowser(child)) return child;
        if (HWND below = findBrowser(child)) return below;
    }
    return nullptr;
}

}  // namespace platform::browser
