#include "host/kernel.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/host_objects.h"
#include "host/transcript.h"
#include "platform/com/runtime.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/user/event_loop.h"
#include "platform/user/timers.h"

namespace {

// Applications that need the connection: starting one while offline dials.
bool needsConnection(const std::string& application) {
    for (const char* name : {"Browser", "eMail", "Messenger", "SMSMail", "Fotoservice"})
        if (application == name) return true;
    return false;
}

bool isAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0 ||
           text.rfind("file://", 0) == 0;
}

// Opens an address with the desktop's opener, without a shell; false when there is none. The
// platform reaps the opener when it ends.
bool openWithDesktop(const std::string& address) {
    if (access("/usr/bin/xdg-open", X_OK) != 0) return false;
    return platform::system::startProgram({"/usr/bin/xdg-open", address});
}

// The kernel whose timers run from the window system's loop (interactive runs).
Kernel* onScreenKernel = nullptr;

// A one-shot thread timer of the window system stands for each kernel timer on screen.
void onKernelTimer(HWND, UINT, uintptr_t id, DWORD) {
    platform::user::killTimer(nullptr, id);
    if (onScreenKernel != nullptr) onScreenKernel->RunDue();
}

// Moves virtual time `ms` forward, the window system's timers firing on the way.
void advanceWindowSystem(uint32_t ms) {
    const uint32_t target = platform::clock::tickCount() + ms;
    platform::user::runFor(ms);
    // runFor stops early at a due timer that no message takes; time still reaches the target.
    const int32_t rest = static_cast<int32_t>(target - platform::clock::tickCount());
    if (rest > 0) platform::clock::advance(static_cast<uint32_t>(rest));
}

}  // namespace

const char* OnlineStateName(EGuiOnlineState state) {
    switch (state) {
        case EGUI_OFFLINE: return "EGUI_OFFLINE";
        case EGUI_CONNECTING: return "EGUI_CONNECTING";
        case EGUI_ONLINE: return "EGUI_ONLINE";
        case EGUI_UNK: return "EGUI_UNK";
    }
    return "EGUI_UNK";
}

Kernel::Kernel()
    : kernelObject(CreateKernelObject(*this)),
      settingsObject(CreateSettingsObject(*this)),
      profileObject(CreateProfileObject(*this)),
      dialerObject(CreateDialerObject(*this)),
      autoDialerObject(CreateAutoDialerObject(*this)) {}

Kernel::~Kernel() {
    ReleaseComponent();
    if (onScreenKernel == this) onScreenKernel = nullptr;
}

void Kernel::SetInteractive(bool on) {
    interactive_ = on;
    if (on) {
        onScreenKernel = this;
    } else if (onScreenKernel == this) {
        onScreenKernel = nullptr;
    }
}

bool Kernel::CreateComponent(std::string& error) {
    HRESULT hr = platform::com::createInstance(CLSID_GUIDashport, nullptr, IID_IUIDashport,
                                               dashport_.outVoid());
    if (SUCCEEDED(hr)) hr = dashport_.query(IID_IUIKernelSupport, support_);
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        error = std::string("cannot create GUIDashport (") + code + ")";
        if (!platform::com::lastLoadError().empty()) error += ": " + platform::com::lastLoadError();
        dashport_.reset();
        support_.reset();
        return false;
    }
    return true;
}

void Kernel::ReleaseComponent() {
    support_.reset();
    dashport_.reset();
}

HRESULT Kernel::Show(int32_t topWindow) {
    if (!dashport_) return E_FAIL;
    // The component takes over one reference to each object it releases after the call: the
    // profile, dialer and automatic dialer on the first call, the kernel, profile and dialer on
    // a repeated one, when its window exists.
    uint32_t window = 0;
    bool repeated = SUCCEEDED(dashport_->GetMainWindow(&window));
    IUnknown* handed[] = {kernelObject.get(), profileObject.get(), dialerObject.get(),
                          autoDialerObject.get()};
    for (int i = repeated ? 0 : 1; i < (repeated ? 3 : 4); ++i) handed[i]->AddRef();
    return dashport_->ShowDashport(handed[0], handed[1], handed[2], handed[3], topWindow);
}

void Kernel::SetOnlineState(EGuiOnlineState state) {
    dialer.state = state;
    if (!support_) return;
    HRESULT hr = support_->SetOnlineState(state);
    char line[96];
    std::snprintf(line, sizeof line, "dashport.SetOnlineState(%s) = 0x%08X", OnlineStateName(state),
                  static_cast<unsigned>(hr));
    transcript().Line(line);
}

void Kernel::Dial() {
    if (dialer.state == EGUI_CONNECTING || dialer.state == EGUI_ONLINE) return;
    uint64_t generation = ++dialer.dialGeneration;
    SetOnlineState(EGUI_CONNECTING);
    At(platform::clock::tickCount() + dialer.dialDelayMs, [this, generation] {
        if (dialer.dialGeneration == generation && dialer.state == EGUI_CONNECTING)
            SetOnlineState(EGUI_ONLINE);
    });
}

void Kernel::HangUp() {
    ++dialer.dialGeneration;
    if (dialer.state != EGUI_OFFLINE) SetOnlineState(EGUI_OFFLINE);
}

void Kernel::StartApplication(const std::string& application, const std::string& arguments) {
    if (users.SelectUser(application)) {
        transcript().Line("kernel: user " + application);
        return;
    }
    if (needsConnection(application) && dialer.state == EGUI_OFFLINE) Dial();
    if (interactive_ && isAddress(arguments) && openWithDesktop(arguments)) return;
    transcript().Line("kernel: start " + application + (arguments.empty() ? "" : " " + arguments));
}

void Kernel::At(uint32_t tick, std::function<void()> work) {
    timers_.push_back({tick, timerOrder_++, std::move(work)});
    if (!interactive_) return;
    const int32_t wait = static_cast<int32_t>(tick - platform::clock::tickCount());
    platform::user::setTimer(nullptr, 0, static_cast<uint32_t>(std::max(wait, 1)), onKernelTimer);
}

bool Kernel::nextDue(uint32_t now, size_t& index) const {
    bool found = false;
    for (size_t i = 0; i < timers_.size(); ++i) {
        const Timer& t = timers_[i];
        if (static_cast<int32_t>(t.due - now) > 0) continue;
        if (!found || static_cast<int32_t>(t.due - timers_[index].due) < 0 ||
            (t.due == timers_[index].due && t.order < timers_[index].order)) {
            index = i;
            found = true;
        }
    }
    return found;
}

size_t Kernel::RunDue() {
    size_t ran = 0;
    size_t index = 0;
    while (nextDue(platform::clock::tickCount(), index)) {
        auto work = std::move(timers_[index].work);
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(index));
        work();
        ++ran;
    }
    return ran;
}

void Kernel::RunDueNow() {
    // Work on one side may make work for the other at the same tick; a bound keeps two sides
    // that feed each other forever from holding the script.
    for (int round = 0; round < 1000; ++round) {
        const size_t messages = platform::user::pump();
        const size_t timers = RunDue();
        if (messages == 0 && timers == 0) return;
    }
}

void Kernel::Advance(uint32_t ms) {
    const uint32_t target = platform::clock::tickCount() + ms;
    RunDueNow();
    // The earliest kernel timer due by the target time, if any; the window system's timers
    // before it fire on the way there.
    size_t index = 0;
    while (nextDue(target, index)) {
        const int32_t wait = static_cast<int32_t>(timers_[index].due - platform::clock::tickCount());
        if (wait > 0) advanceWindowSystem(static_cast<uint32_t>(wait));
        RunDueNow();
    }
    const int32_t rest = static_cast<int32_t>(target - platform::clock::tickCount());
    if (rest > 0) advanceWindowSystem(static_cast<uint32_t>(rest));
    RunDueNow();
}
