/*
 * Keeps, under one lock, the state of every live browser control and the process-wide record of
 * what was asked of them. The window procedure creates a control's state at WM_NCCREATE, numbering
 * it and fixing its backend; it attaches the backend at WM_CREATE and removes the state at
 * WM_NCDESTROY. The public functions look a window up by handle, record the request under the
 * control's number, then call the backend outside the lock. Records and names are keyed by number
 * rather than handle, so they outlive the window.
 */
#include "platform/browser/browser.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/browser/frame_elements.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace platform::browser {

namespace {

// A live control's entry: number is at least 1, and backend is the one chosen when the window was
// made, kept until the window goes.
struct BrowserState {
    int number = 0;
    ComPtr<IDispatch> external;
    std::shared_ptr<Backend> backend;
};

struct Browsers {
    std::mutex lock;
    std::map<HWND, BrowserState> states;
    // Count of controls ever made; it is never decremented, so numbers are not reused within the
    // process.
    int made = 0;
    std::shared_ptr<Backend> chosen;  // null: by the display
    std::shared_ptr<Backend> recording = std::make_shared<Backend>();
    std::shared_ptr<Backend> screen;  // made when the first control shows on the screen
    std::function<std::shared_ptr<Backend>()> screenFactory;
    std::vector<ControlRecord<Navigation>> navigations;
    std::vector<ControlRecord<SectionWrite>> sections;
    // Keyed by control number and never erased, so a name can still be read after its window went.
    std::map<int, std::string> names;
};

Browsers& browsers() {
    // Never deleted, so windows destroyed during or after static teardown still find the lock and
    // maps.
    static Browsers* all = new Browsers;  // outlives the windows of every thread
    return *all;
}

// The control's number and backend; number 0 when `browser` is no browser control.
std::pair<int, std::shared_ptr<Backend>> lookUp(HWND browser) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.states.find(browser);
    if (found == all.states.end()) return {0, nullptr};
    return {found->second.number, found->second.backend};
}

// The chosen backend, else the screen's while a display that renders pages is open, else the
// recording one.
std::shared_ptr<Backend> backendForNewControl(Browsers& all) {
    // With nothing chosen and no factory, the result is recording. With a factory that yields
    // null, screen stays null, so recording is returned again and the factory is asked anew for
    // the next control.
    if (all.chosen) return all.chosen;
    if (!all.screenFactory) return all.recording;
    if (!all.screen) all.screen = all.screenFactory();
    return all.screen ? all.screen : all.recording;
}

void created(HWND hwnd) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    // The first control gets 1 and the next 2. The backend is fixed here, so a later useBackend
    // does not move an existing control.
    all.states[hwnd] = {++all.made, {}, backendForNewControl(all)};
}

void destroyed(HWND hwnd) {
    // Let go outside the lock: a release or the backend may call back.
    ComPtr<IDispatch> released;
    std::shared_ptr<Backend> backend;
    {
        Browsers& all = browsers();
        std::lock_guard guard(all.lock);
        auto found = all.states.find(hwnd);
        if (found == all.states.end()) return;
        released = std::move(found->second.external);
        backend = std::move(found->second.backend);
        all.states.erase(found);
    }
    // backend is never null here: created always stores one, and the recording backend is never
    // reset.
    backend->detach(hwnd);
}

LRESULT browserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // WM_NCCREATE comes before WM_CREATE, so the state exists when WM_CREATE looks it up to
        // attach.
        case WM_NCCREATE:
            created(hwnd);
            break;
        case WM_CREATE:
            if (auto [number, backend] = lookUp(hwnd); backend) backend->attach(hwnd);
            break;
        case WM_WINDOWPOSCHANGED:
            if (auto [number, backend] = lookUp(hwnd); backend) backend->place(hwnd);
            break;
        case WM_FORWARDMSG:
            // A null lParam or an unknown window answers 0, and this message never reaches
            // defWindowProc.
            if (auto [number, backend] = lookUp(hwnd); backend && lParam)
                return backend->forward(hwnd, *reinterpret_cast<const MSG*>(lParam)) ? 1 : 0;
            return 0;
        // WM_NCDESTROY is the window's last message, so the state goes only after every other
        // message has used it.
        case WM_NCDESTROY:
            destroyed(hwnd);
            break;
        default:
            break;
    }
    return user::defWindowProc(hwnd, message, wParam, lParam);
}

// Runs at static initialization, so the class is registered before any code can create a control;
// the value itself is not read.
[[maybe_unused]] const bool registeredAtLoad = registerBrowserClass();

template <typename Entry>
std::vector<Entry> ofControl(const std::vector<ControlRecord<Entry>>& records, int number) {
    std::vector<Entry> entries;
    for (const auto& record : records)
        if (record.control == number) entries.push_back(record.entry);
    return entries;
}

}  // namespace

void setScreenBackendFactory(std::function<std::shared_ptr<Backend>()> factory) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    all.screenFactory = std::move(factory);
    all.screen.reset();
}

void useBackend(std::shared_ptr<Backend> backend) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    all.chosen = std::move(backend);
}

std::shared_ptr<Backend> currentBackend() {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    return backendForNewControl(all);
}

bool registerBrowserClass() {
    // The static initializer runs once even if several threads call at once, and a failed
    // registration stays false for the process.
    static const bool registered = [] {
        user::WindowClass windowClass;
        windowClass.className = kBrowserClassName;
        windowClass.windowProc = browserProc;
        windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
        return user::registerClass(windowClass) != 0;
    }();
    return registered;
}

bool isBrowser(HWND window) { return controlNumber(window) != 0; }

bool setControlName(HWND browser, std::string_view name) {
    const int number = controlNumber(browser);
    if (!number) return false;
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    all.names[number] = std::string(name);
    return true;
}

std::string controlName(int control) {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    auto found = all.names.find(control);
    return found == all.names.end() ? std::string() : found->second;
}

int controlNumber(HWND browser) { return lookUp(browser).first; }

bool setExternal(HWND browser, IDispatch* external) {
    // replaced and held are declared before the guard, so the old external object is released only
    // after the lock is let go. On failure, held goes the same way, undoing the AddRef just taken.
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
    // The empty-URL check comes first, so such a call records nothing even for a real control.
    if (url.empty()) return false;
    auto [number, backend] = lookUp(browser);
    if (!number) return false;
    Navigation navigation{std::string(url), flags, std::string(targetFrame)};
    {
        Browsers& all = browsers();
        std::lock_guard guard(all.lock);
        // Recorded before the backend runs, and the backend is called outside the lock, so it may
        // call back into these functions.
        all.navigations.push_back({number, navigation});
    }
    backend->navigate(browser, navigation);
    return true;
}

std::vector<Navigation> navigations(HWND browser) {
    const int number = controlNumber(browser);
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    // Records of controls that went stay in the vector; only allNavigations still shows them,
    // since a gone window no longer maps to a number.
    return number ? ofControl(all.navigations, number) : std::vector<Navigation>();
}

std::vector<ControlRecord<Navigation>> allNavigations() {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    return all.navigations;
}

bool setInnerHtml(HWND browser, std::string_view frame, std::string_view element,
                  std::string_view html) {
    auto [number, backend] = lookUp(browser);
    if (!number) return false;
    SectionWrite write{std::string(frame), std::string(element), std::string(html)};
    {
        Browsers& all = browsers();
        std::lock_guard guard(all.lock);
        all.sections.push_back({number, write});
    }
    backend->setInnerHtml(browser, write);
    return true;
}

std::vector<SectionWrite> sectionWrites(HWND browser) {
    const int number = controlNumber(browser);
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    return number ? ofControl(all.sections, number) : std::vector<SectionWrite>();
}

std::vector<ControlRecord<SectionWrite>> allSectionWrites() {
    Browsers& all = browsers();
    std::lock_guard guard(all.lock);
    return all.sections;
}

ComPtr<IDispatch> frameElements(HWND browser, std::string_view frame) {
    if (!isBrowser(browser)) return {};
    return makeFrameElements(browser, frame);
}

bool busy(HWND browser) {
    auto [number, backend] = lookUp(browser);
    // When number is nonzero, lookUp also returned the control's backend, so the call needs no
    // null check.
    return number && backend->busy(browser);
}

bool stop(HWND browser) {
    auto [number, backend] = lookUp(browser);
    if (!number) return false;
    backend->stop(browser);
    return true;
}

namespace {

// Pre-order: each child is tested before its own descendants, and a child's whole subtree before
// its next sibling.
template <typename Wanted>
HWND findDescendant(HWND ancestor, const Wanted& wanted) {
    for (HWND child = user::getWindow(ancestor, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT)) {
        if (wanted(child)) return child;
        if (HWND below = findDescendant(child, wanted)) return below;
    }
    return nullptr;
}

}  // namespace

HWND findBrowser(HWND ancestor) { return findDescendant(ancestor, isBrowser); }

HWND findBrowser(HWND ancestor, std::string_view name) {
    return findDescendant(ancestor, [name](HWND child) {
        const int number = controlNumber(child);
        return number != 0 && controlName(number) == name;
    });
}

bool runScript(HWND browser, const std::string& script, Backend::ScriptDone done) {
    auto [number, backend] = lookUp(browser);
    if (!number) return false;
    // done is handed on even when the backend runs nothing; the recording backend calls it at once
    // with false.
    backend->runScript(browser, script, std::move(done));
    return true;
}

}  // namespace platform::browser
