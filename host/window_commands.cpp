/*
 * Drives the component's main window the way a user or the host page would. It parses key names
 * into chords, finds the main window through the kernel, and then posts messages, injects keys,
 * clicks or moves the mouse, calls the layout page, or writes PNG pictures of the window or the
 * desktop. Each input and message operation calls settle() after acting, and the screenshots
 * settle before drawing, so whatever was caused has been handled before the caller looks.
 * Operations that need the main window look it up afresh each time and give E_FAIL when there is
 * none.
 */
#include "host/window_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "host/kernel.h"
#include "host/page_call.h"
#include "host/window_reading.h"
#include "platform/browser/browser.h"
#include "platform/display/headless.h"
#include "platform/strings/text.h"
#include "platform/system/roots.h"
#include "platform/user/desktop.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_text.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace headless = platform::display::headless;
namespace user = platform::user;

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives 0 for anything that is not a modifier, which ParseKeyChord treats as an unknown name.
int modifierKey(const std::string& name) {
    if (name == "ctrl" || name == "control") return VK_CONTROL;
    if (name == "shift") return VK_SHIFT;
    if (name == "alt") return VK_MENU;
    return 0;
}

int namedKey(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"enter", VK_RETURN},  {"return", VK_RETURN}, {"tab", VK_TAB},        {"esc", VK_ESCAPE},
        {"escape", VK_ESCAPE}, {"space", VK_SPACE},   {"backspace", VK_BACK}, {"delete", VK_DELETE},
        {"del", VK_DELETE},    {"insert", VK_INSERT}, {"home", VK_HOME},      {"end", VK_END},
        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"left", VK_LEFT},      {"up", VK_UP},
        {"right", VK_RIGHT},   {"down", VK_DOWN},
    };
    // A single letter or digit is its own virtual-key code, the uppercase character: "v" gives
    // 'V'. This check comes before the map, so "f" alone is the letter F, not a function key.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if (auto found = names.find(name); found != names.end()) return found->second;
    // The names f1 through f12 map onto the consecutive codes from VK_F1: "f5" gives VK_F1 + 4,
    // while "f0" and "f13" give 0.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        const std::string digits = name.substr(1);
        if (std::all_of(digits.begin(), digits.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
            const int number = std::stoi(digits);
            if (number >= 1 && number <= 12) return VK_F1 + number - 1;
        }
    }
    return 0;
}

// What the window system has to do after an input or a message: handled now, no time passing.
void settle() { user::runUntilIdle(); }

}  // namespace

bool ParseKeyChord(const std::string& keys, KeyChord& chord, std::string& error) {
    chord = KeyChord{};
    const std::string text = lowerCase(keys);
    size_t start = 0;
    for (;;) {
        // Every part before the last "+" must be a modifier and the last part must be the key.
        // "ctrl+shift+v" gives the modifiers control and shift and the key 'V'. "ctrl+" ends in an
        // empty key and "v+ctrl" starts with a non-modifier, so both are rejected.
        const size_t plus = text.find('+', start);
        const std::string part =
            text.substr(start, plus == std::string::npos ? plus : plus - start);
        if (plus == std::string::npos) {
            chord.vk = namedKey(part);
            // The error quotes the caller's text as given, not the lowered copy.
            if (chord.vk == 0) return error = "unknown key: " + keys, false;
            return true;
        }
        const int modifier = modifierKey(part);
        if (modifier == 0) return error = "unknown key: " + keys, false;
        chord.modifiers.push_back(modifier);
        start = plus + 1;
    }
}

HWND MainWindowOf(Kernel& kernel) {
    uint32_t value = 0;
    // With no Dashport, or when it cannot report a window, there is no main window. The value it
    // returns is then checked to still name a window.
    if (kernel.Dashport() == nullptr || FAILED(kernel.Dashport()->GetMainWindow(&value))) {
        return nullptr;
    }
    HWND hwnd = windowFromValue(value);
    return user::isWindow(hwnd) ? hwnd : nullptr;
}

HRESULT PostToMainWindow(Kernel& kernel, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND main = MainWindowOf(kernel);
    if (main == nullptr || !user::postMessage(main, message, wParam, lParam)) return E_FAIL;
    settle();
    return S_OK;
}

HRESULT ChooseMenuCommand(Kernel& kernel, WORD id) {
    // As a menu does: posted, notification 0, no control.
    return PostToMainWindow(kernel, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

HRESULT SendTextCommand(Kernel& kernel, const std::string& key) {
    HWND main = MainWindowOf(kernel);
    if (main == nullptr) return E_FAIL;
    // The text is packed into a handle carried in lParam, with 0 in wParam in place of a command
    // id.
    const uintptr_t text = user::makeMessageText(key);
    if (!user::postMessage(main, WM_COMMAND, 0, static_cast<LPARAM>(text))) {
        user::takeMessageText(text);  // never posted: not left in flight
        return E_FAIL;
    }
    settle();
    return S_OK;
}

HRESULT CallLayoutPage(Kernel& kernel, const std::string& method,
                       const std::vector<std::string>& args, platform::Variant& result,
                       std::string& error) {
    platform::ComPtr<IDispatch> page = LayoutPageExternal(MainWindowOf(kernel), error);
    if (!page) return E_FAIL;
    // A frame that reports itself loaded hands its elements, as the page's script does.
    platform::ComPtr<IDispatch> elements;
    // Only "OnLoad", in any case and with exactly one argument naming the frame, gets that frame's
    // elements. For every other call, elements stays empty and null is passed.
    if (args.size() == 1 && platform::equalsNoCase(method, "OnLoad"))
        elements = platform::browser::frameElements(
            platform::browser::findBrowser(MainWindowOf(kernel)), args[0]);
    const HRESULT hr = CallByName(*page, method, args, result, elements.get());
    settle();  // what the call posted runs now, as after the page's script returns
    return hr;
}

HRESULT PressKey(const KeyChord& chord) {
    // Injected keys go to the foreground window, so without one nothing would take them.
    if (user::getForegroundWindow() == nullptr) return E_FAIL;
    // Modifiers go down in the order given and come up in reverse: ctrl+shift+v is ctrl down,
    // shift down, V down, V up, shift up, ctrl up.
    for (int modifier : chord.modifiers) user::injectKey(modifier, true);
    user::injectKey(chord.vk, true);
    user::injectKey(chord.vk, false);
    for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it) {
        user::injectKey(*it, false);
    }
    settle();
    return S_OK;
}

HRESULT ClickMainWindow(Kernel& kernel, POINT client) {
    HWND main = MainWindowOf(kernel);
    if (main == nullptr) return E_FAIL;
    headless::click(main, client);
    settle();
    return S_OK;
}

HRESULT MoveOverMainWindow(Kernel& kernel, POINT client) {
    HWND main = MainWindowOf(kernel);
    if (main == nullptr) return E_FAIL;
    headless::mouseMove(main, client);
    settle();
    return S_OK;
}

HRESULT ActivateApplication(Kernel& kernel, bool active) {
    // Deactivating needs no main window. Activating fails if there is no main window or it cannot
    // take the foreground.
    if (!active) {
        user::deactivateApplication();
        settle();
        return S_OK;
    }
    HWND main = MainWindowOf(kernel);
    if (main == nullptr || !user::setForegroundWindow(main)) return E_FAIL;
    settle();
    return S_OK;
}

HRESULT AnswerDialog(HWND dialog, const std::string& caption, std::string& error) {
    if (!dialog) {
        error = "no dialog is open";
        return E_FAIL;
    }
    HWND button = DialogButton(dialog, caption);
    if (!button) {
        error = "the dialog has no button " + platform::quoteC(caption);
        return E_FAIL;
    }
    RECT client{};
    user::getClientRect(button, &client);
    // Clicks the middle of the button's client area: an 80 by 24 button is clicked at 40,12.
    headless::click(button, {client.right / 2, client.bottom / 2});
    settle();
    return S_OK;
}

namespace {

// A relative path lies in the user root.
std::filesystem::path screenshotPath(const std::string& path) {
    // An absolute path is used as given; a relative one is joined to the user root, which is
    // created first.
    std::filesystem::path file(path);
    if (file.is_relative()) {
        std::error_code ignored;  // a root that cannot be made shows in the write's error
        std::filesystem::create_directories(platform::userRoot(), ignored);
        file = platform::userRoot() / file;
    }
    return file;
}

}  // namespace

HRESULT WriteDesktopScreenshot(const std::string& path, std::string& written, std::string& error) {
    settle();
    const RECT desktop = user::desktopRect();
    // The canvas covers the whole desktop rectangle, so each window is placed by its offset from
    // the desktop's corner: with the desktop at -100,0, a window at 0,0 lands at 100,0.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, desktop.right - desktop.left, desktop.bottom - desktop.top);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0.23, 0.43, 0.65);  // the desktop's plain background
    cairo_paint(cairo);
    // From the bottom of the z-order up, so that the top window lies over the others.
    for (HWND top = user::getWindow(user::getWindow(user::desktopWindow(), GW_CHILD), GW_HWNDLAST);
         top; top = user::getWindow(top, GW_HWNDPREV)) {
        cairo_surface_t* raster = user::windowRaster(top);
        // A window without a raster has nothing painted to copy, and a hidden one would not be on
        // screen.
        if (!raster || !user::isWindowVisible(top)) continue;
        RECT rect{};
        user::getWindowRect(top, &rect);
        cairo_set_source_surface(cairo, raster, rect.left - desktop.left, rect.top - desktop.top);
        cairo_paint(cairo);
    }
    cairo_destroy(cairo);
    // The path is resolved only after drawing, and the surface is freed whether or not the write
    // succeeds.
    const std::filesystem::path file = screenshotPath(path);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
        return E_FAIL;
    }
    written = file.string();
    return S_OK;
}

HRESULT WriteScreenshot(Kernel& kernel, const std::string& path, std::string& written,
                        std::string& error) {
    HWND main = MainWindowOf(kernel);
    if (main == nullptr) {
        error = "there is no main window";
        return E_FAIL;
    }
    settle();  // the picture shows what is painted once everything waiting is handled
    std::filesystem::path file(path);
    if (file.is_relative()) {
        std::error_code ignored;  // a root that cannot be made shows in the write's error
        std::filesystem::create_directories(platform::userRoot(), ignored);
        file = platform::userRoot() / file;
    }
    // The error from writePng is extended with the file's full path.
    if (!headless::writePng(main, file.string(), &error)) {
        error = "cannot write " + file.string() + ": " + error;
        return E_FAIL;
    }
    written = file.string();
    return S_OK;
}
