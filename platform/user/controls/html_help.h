#pragma once
// The HTML help viewer. A help "file" such as ".../Dashport.chm" is a folder of HTML pages: its
// contents page is "index.htm" inside it, and the location "PATH::/TOPIC.htm" names the page
// PATH/TOPIC.htm.
//
// There is one viewer window per process (class "DashportHelpViewer"), owned by the window
// given (or by none), captioned with the page's <title> or else the page's file name. It shows
// the page as plain text, wrapped at words, in a static child (kHelpTextId); where the browser
// control renders pages (on the screen) a browser control over it (kHelpPageId) shows the page
// itself. A later call re-navigates the same window and brings it to the front.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/user/types.h"

constexpr UINT HH_DISPLAY_TOPIC = 0;
constexpr UINT HH_DISPLAY_TOC = 1;

namespace platform::user {

constexpr const char* kHelpViewerClassName = "DashportHelpViewer";
// The child that holds the page's text.
constexpr int kHelpTextId = 1;
// The browser control that shows the page, where pages are rendered.
constexpr int kHelpPageId = 2;

// HH_DISPLAY_TOPIC shows the location's page, the contents page when it names none.
// HH_DISPLAY_TOC needs the contents page and shows the location's page, or the contents.
// Returns the viewer, or 0 when the location is malformed, the help folder (for HH_DISPLAY_TOC
// also its contents page) is missing or the command is unknown. A missing page in an existing
// help folder still opens the viewer, which tells that the page was not found. Topic names
// stay inside the help folder: "..", absolute names and NUL bytes are refused. `data` is unused.
HWND htmlHelp(HWND owner, std::string_view location, UINT command, uintptr_t data);

// An HTML page as readable text: tags removed, the common entities decoded, whitespace
// collapsed, block elements ending lines, script and style content dropped. `title` is the
// first <title>'s text, whitespace collapsed; empty when there is none.
struct HtmlText {
    std::string title;
    std::string text;
};
HtmlText htmlToText(std::string_view html);

}  // namespace platform::user
