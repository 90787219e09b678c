/*
 * Turns what the platform browser layer recorded or shows into text lines for scripted checks. The
 * section and navigation listings walk the browser module's stored records in the order it returns
 * them, one line per record. The view listing walks the child windows of the frame holding the
 * start window's main browser, keeps the prefixed ones and sorts the result. None of the three
 * changes browser state.
 */
#include "host/browser_reading.h"

#include <algorithm>
#include <cstdio>

#include "platform/browser/browser.h"
#include "platform/com/variant.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace browser = platform::browser;
namespace user = platform::user;

namespace {

constexpr std::string_view kViewPrefix = "view:";

// A control without a name reads as its number, so unnamed control 7 gives "#7".
std::string ControlLabel(int control) {
    const std::string name = browser::controlName(control);
    return name.empty() ? "#" + std::to_string(control) : name;
}

// Upper-case hexadecimal with a 0x prefix, so 255 gives "0xFF"; the buffer holds the longest case,
// "0xFFFFFFFF" and its terminator.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

std::vector<std::string> DescribeSections() {
    std::vector<std::string> lines;
    for (const auto& record : browser::allSectionWrites()) {
        const auto& write = record.entry;
        lines.push_back(write.frame + " " + write.element + " " + platform::quoteC(write.html));
    }
    return lines;
}

std::vector<std::string> DescribeNavigations() {
    std::vector<std::string> lines;
    for (const auto& record : browser::allNavigations()) {
        const auto& navigation = record.entry;
        lines.push_back(ControlLabel(record.control) + " " + platform::quoteC(navigation.url) +
                        " " + Hex(navigation.flags) + " " +
                        platform::quoteC(navigation.targetFrame));
    }
    return lines;
}

// A null main window and one without a browser give the same error. Lines already in `lines` are
// kept and sorted with the new ones.
bool DescribeViews(HWND main, std::vector<std::string>& lines, std::string& error) {
    HWND mainBrowser = main ? browser::findBrowser(main) : nullptr;
    HWND frame = mainBrowser ? user::getParent(mainBrowser) : nullptr;
    if (!frame) {
        error = "the start window has no layout page";
        return false;
    }
    for (HWND child = user::getWindow(frame, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT)) {
        const std::string name = browser::controlName(browser::controlNumber(child));
        if (!name.starts_with(kViewPrefix)) continue;
        RECT rect{};
        user::getWindowRect(child, &rect);
        POINT origin{rect.left, rect.top};
        // The rect is in screen coordinates; only the origin moves into the frame's client
        // coordinates, while width and height come from the rect unchanged.
        user::screenToClient(frame, &origin);
        lines.push_back(name.substr(kViewPrefix.size()) + " " + std::to_string(origin.x) + " " +
                        std::to_string(origin.y) + " " + std::to_string(rect.right - rect.left) +
                        " " + std::to_string(rect.bottom - rect.top) + " " +
                        (user::isWindowVisible(child) ? "visible" : "hidden") + " " +
                        platform::quoteC(user::windowText(child)));
    }
    // Each line starts with the view's name, so sorting whole lines orders the views by name.
    std::sort(lines.begin(), lines.end());  // the table's order
    return true;
}
