/*
 * Turns HTML help pages into plain text and shows them in one viewer window shared by the process.
 * htmlHelp checks the command, splits "FOLDER::/TOPIC" with parseLocation and confirms the folder
 * exists. loadPage then reads the file and passes it to HtmlReader, which walks the page once and
 * sends words to separate body and title TextBuilders. showPage reuses the window held in
 * viewerWindow or makes one with createViewer, then sets its caption and text and navigates the
 * browser child where addPageView made one. viewerProc clears viewerWindow when that window is
 * destroyed, so the next call builds a new viewer.
 */
#include "platform/user/controls/html_help.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/browser/browser.h"
#include "platform/system/files.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/desktop.h"
#include "platform/user/focus.h"
#include "platform/user/messaging.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace {

// --- HTML to text

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Goes through unsigned char so that bytes above 0x7F never reach std::tolower as negative values,
// which the standard leaves undefined.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only the text side is folded to lower case, so `prefix` must already be lower case. Fails when
// fewer than prefix.size() characters remain after `at`.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[at + i]) != prefix[i]) return false;
    }
    return true;
}

// Collects words and line breaks: a run of spaces becomes one space, pending breaks between
// blocks merge, nothing leads or trails.
class TextBuilder {
public:
    // Separators are written only when the next words arrive, so breaks or a space after the last
    // words never reach the text, and none come before the first words. Pending breaks win over a
    // pending space, and a space is dropped right after a newline. Example: add("a"), endBlock(2),
    // space(), add("b") gives "a\n\nb".
    void add(std::string_view words) {
        if (words.empty()) return;
        if (!text_.empty()) {
            if (breaks_ > 0) {
                text_.append(static_cast<size_t>(breaks_), '\n');
            } else if (space_ && text_.back() != '\n') {
                text_ += ' ';
            }
        }
        breaks_ = 0;
        space_ = false;
        text_ += words;
    }
    // Only marks a separator as pending, so repeated calls collapse into one space.
    void space() { space_ = true; }
    // Ends the line (1) or the paragraph (2) unless it ended already.
    void endBlock(int breaks) { breaks_ = std::max(breaks_, breaks); }
    // A <br>: always one more line.
    void lineBreak() { ++breaks_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    // Newlines owed before the next words: endBlock raises it to at least its argument, and
    // lineBreak adds one, so two <br> give two newlines.
    int breaks_ = 0;
    bool space_ = false;
};

// Picks 1 to 4 UTF-8 bytes by the code point's range. Its only caller passes values numericEntity
// accepted. Example: 0xE9 is below 0x800 and gives 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Parses the text after "&#". A leading x or X selects hex, otherwise decimal, and each character
// must be a digit below that base, so "12a" fails as decimal. At most 8 digits keep the value
// within uint32_t. Zero, values above 0x10FFFF and UTF-16 surrogates are refused, and the entity
// then stays as written. Example: "x41" gives 0x41.
std::optional<uint32_t> numericEntity(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t code = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const uint32_t digit = std::isdigit(static_cast<unsigned char>(c))
                                   ? static_cast<uint32_t>(c - '0')
                                   : static_cast<uint32_t>(lower(c) - 'a' + 10);
        if (digit >= static_cast<uint32_t>(base)) return std::nullopt;
        code = code * static_cast<uint32_t>(base) + digit;
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code == 0 || code > 0x10FFFF || surrogate) return std::nullopt;
    return code;
}

// The text of the entity at `html[at]` ('&') and its length; nullopt for an unknown one,
// which then stays as written.
std::optional<std::pair<std::string, size_t>> entityAt(std::string_view html, size_t at) {
    // Limits the span from '&' to ';'. A ';' further on means there is no entity, so a lone '&'
    // stays text however far away the next ';' is.
    constexpr size_t kLongestEntity = 12;
    const size_t end = html.find(';', at + 1);
    if (end == std::string_view::npos || end - at > kLongestEntity) return std::nullopt;
    const std::string_view name = html.substr(at + 1, end - at - 1);
    // Counts the '&' through the ';' so the reader can step past the whole entity. Example:
    // "&amp;" at 0 has end 4 and length 5.
    const size_t length = end - at + 1;
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    // Names match case-sensitively, so "&AMP;" stays as written.
    for (const auto& [entity, text] : named) {
        if (name == entity) return std::pair{std::string(text), length};
    }
    if (name.empty() || name[0] != '#') return std::nullopt;
    const auto code = numericEntity(name.substr(1));
    if (!code) return std::nullopt;
    std::string text;
    appendUtf8(text, *code);
    return std::pair{std::move(text), length};
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    size_t end = 0;  // just past the '>'
};

// The tag that starts at `html[at]` ('<'); nullopt when the '<' starts no tag. A tag without
// its '>' runs to the end of the page.
std::optional<Tag> tagAt(std::string_view html, size_t at) {
    // A tag needs a letter after '<' or "</". A '!' or '?' also starts one (doctype, processing
    // instruction) and leaves the name empty. Anything else, as in "a < b", is no tag, and the '<'
    // stays text.
    size_t i = at + 1;
    Tag tag;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const bool markup = i < html.size() && (html[i] == '!' || html[i] == '?');
    if (i >= html.size() || (!markup && !std::isalpha(static_cast<unsigned char>(html[i])))) {
        return std::nullopt;
    }
    // The name stops at the first character that is not alphanumeric, so "<h1 class=x>" gives
    // "h1".
    while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) {
        tag.name += lower(html[i++]);
    }
    // Skips the attributes up to the '>', ignoring a '>' inside single or double quotes, as in
    // title="a>b".
    char quote = 0;
    for (; i < html.size(); ++i) {
        if (quote != 0) {
            if (html[i] == quote) quote = 0;
        } else if (html[i] == '"' || html[i] == '\'') {
            quote = html[i];
        } else if (html[i] == '>') {
            break;
        }
    }
    // When no '>' is found the loop ends at size, and min keeps `end` at html.size().
    tag.end = std::min(i + 1, html.size());
    return tag;
}

// Where the content of a script or style element ends: past its closing tag.
size_t skipRawContent(std::string_view html, size_t from, const std::string& name) {
    // Searches for "</" plus the name in any case and ignores any markup inside the content. With
    // no closing tag, the rest of the page is dropped.
    const std::string closing = "</" + name;
    for (size_t i = from; i < html.size(); ++i) {
        if (html[i] == '<' && startsWithNoCase(html, i, closing)) {
            const auto tag = tagAt(html, i);
            return tag ? tag->end : html.size();
        }
    }
    return html.size();
}

// Line breaks a tag asks for: 2 ends a paragraph, 1 a line, 0 none.
int blockBreaks(const Tag& tag) {
    // Opening and closing tags count alike: h1 to h6 and p end a paragraph with a blank line, and
    // the list, table, div and hr elements end a line.
    static const std::string_view paragraphs[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6"};
    static const std::string_view lines[] = {"div", "li", "tr", "ul", "ol", "table", "hr"};
    for (auto name : paragraphs) {
        if (tag.name == name) return 2;
    }
    for (auto name : lines) {
        if (tag.name == name) return 1;
    }
    return 0;
}

// Reads a page once from left to right with at_ as its only cursor. Each step moves the cursor
// forward by at least one character, so read() always ends.
class HtmlReader {
public:
    explicit HtmlReader(std::string_view html) : html_(html) {}

    HtmlText read() {
        while (at_ < html_.size()) {
            const char c = html_[at_];
            if (c == '<') {
                readMarkup();
            } else if (c == '&') {
                readEntity();
            } else if (isSpace(c)) {
                space();
                ++at_;
            } else {
                readWords();
            }
        }
        // The title and the body use separate builders, so title words never mix into the page
        // text.
        return {title_.text(), body_.text()};
    }

private:
    // The first title is the viewer's caption; no title shows in the page.
    void add(std::string_view words) {
        if (!inTitle_)
            body_.add(words);
        else if (!titleSeen_)
            title_.add(words);
    }
    void space() {
        if (!inTitle_)
            body_.space();
        else if (!titleSeen_)
            title_.space();
    }

    // A word runs until whitespace, '<' or '&'. So "a&amp;b" arrives as "a", "&", "b", with no
    // space added between them.
    void readWords() {
        const size_t start = at_;
        while (at_ < html_.size() && !isSpace(html_[at_]) && html_[at_] != '<' &&
               html_[at_] != '&') {
            ++at_;
        }
        add(html_.substr(start, at_ - start));
    }

    // An unknown entity adds only its '&' and moves one character, so its remaining letters are
    // then read as ordinary words.
    void readEntity() {
        if (auto entity = entityAt(html_, at_)) {
            add(entity->first);
            at_ += entity->second;
        } else {
            add("&");
            ++at_;
        }
    }

    void readMarkup() {
        // Comments are checked before tagAt, which would otherwise take "<!--" for a tag ending at
        // the first '>'. A comment that never closes hides the rest of the page.
        if (html_.compare(at_, 4, "<!--") == 0) {
            const size_t end = html_.find("-->", at_ + 4);
            at_ = end == std::string_view::npos ? html_.size() : end + 3;
            return;
        }
        const auto tag = tagAt(html_, at_);
        if (!tag) {
            add("<");
            ++at_;
            return;
        }
        // The cursor moves past the tag before takeTag, so skipRawContent starts its search in the
        // element's content.
        at_ = tag->end;
        takeTag(*tag);
    }

    void takeTag(const Tag& tag) {
        // A closing </script> or </style> that reaches here has no effect.
        if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
            at_ = skipRawContent(html_, at_, tag.name);
            return;
        }
        // inTitle_ follows opening and closing title tags. titleSeen_ is set only when a </title>
        // closes an open title; after that, any further title feeds neither builder.
        if (tag.name == "title") {
            if (tag.closing && inTitle_) titleSeen_ = true;
            inTitle_ = !tag.closing;
        }
        // Only <br> adds a line each time it appears. Block tags merge with pending breaks through
        // endBlock, so "</p><p>" gives one blank line, not two.
        if (tag.name == "br") {
            body_.lineBreak();
        } else if (tag.name == "td" || tag.name == "th") {
            space();  // cells of a row stay apart
        } else if (int breaks = blockBreaks(tag)) {
            body_.endBlock(breaks);
        }
    }

    // A view into the caller's page, so the page must outlive the reader.
    std::string_view html_;
    size_t at_ = 0;
    TextBuilder body_;
    TextBuilder title_;
    bool inTitle_ = false;
    bool titleSeen_ = false;
};

// --- the help folder and its pages

constexpr const char* kContentsPage = "index.htm";

struct Location {
    std::string folder;
    std::string topic;  // empty: the contents page
};

// A topic stays inside its folder: relative, with no ".." step. "\" counts as "/".
bool isSafeTopic(std::string& topic) {
    // Backslashes become slashes first, so the ".." check sees every step and the path built from
    // the topic uses only '/'. The caller's string is changed in place.
    std::replace(topic.begin(), topic.end(), '\\', '/');
    if (topic.empty() || topic.front() == '/' || topic.back() == '/') return false;
    size_t start = 0;
    // Walks each step between slashes; the "<=" lets the last step be checked too. Only a step
    // that is exactly ".." is refused, so "a/../b" fails while "a..b" passes.
    while (start <= topic.size()) {
        size_t end = topic.find('/', start);
        if (end == std::string::npos) end = topic.size();
        if (topic.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::optional<Location> parseLocation(std::string_view location) {
    // A location holding a NUL byte is refused outright.
    if (location.find('\0') != std::string_view::npos) return std::nullopt;
    // Without "::" the whole location is the folder and the topic stays empty, which means the
    // contents page. Example: "help::/a/b.htm" gives folder "help" and topic "a/b.htm".
    const size_t split = location.find("::");
    Location parsed{std::string(location.substr(0, split)), {}};
    if (parsed.folder.empty()) return std::nullopt;
    if (split == std::string_view::npos) return parsed;
    const std::string_view rest = location.substr(split + 2);
    // The topic must start with '/', so "help::a.htm" and "help::" are malformed.
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    parsed.topic = rest.substr(1);
    if (!isSafeTopic(parsed.topic)) return std::nullopt;
    return parsed;
}

bool isFile(const std::string& path) {
    const FileInfo info = fileInfo(path);
    return info.exists && !info.directory;
}

struct Page {
    std::string caption;
    std::string text;
    std::string path;  // empty when the page was not found
};

// Reads the whole file as bytes and converts it. A missing or unreadable file still gives a page,
// whose text says so and whose path is empty, so showPage shows that text instead of the file. The
// caption falls back to `name` when the page has no title.
Page loadPage(const std::string& path, const std::string& name) {
    if (!isFile(path)) return {name, "Page not found: " + name, {}};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {name, "Page not found: " + name, {}};
    const std::string html{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    HtmlText page = htmlToText(html);
    return {page.title.empty() ? name : std::move(page.title), std::move(page.text), path};
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- the viewer window

constexpr int kMargin = 8;
constexpr SIZE kViewerSize{640, 480};

// The process's single viewer. createViewer sets it and viewerProc clears it on WM_NCDESTROY;
// being atomic, it is read and cleared without a lock.
std::atomic<HWND> viewerWindow{nullptr};

// Keeps the text static inset by kMargin on every side, clamped at zero for tiny windows, and lays
// the browser child over the whole client area. Example: a 624 x 441 client gives 608 x 425 text
// at (8, 8).
void fitText(HWND viewer) {
    RECT client{};
    getClientRect(viewer, &client);
    const int width = std::max<int>(client.right - 2 * kMargin, 0);
    const int height = std::max<int>(client.bottom - 2 * kMargin, 0);
    setWindowPos(getDlgItem(viewer, kHelpTextId), nullptr, kMargin, kMargin, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND page = getDlgItem(viewer, kHelpPageId)) {
        setWindowPos(page, nullptr, 0, 0, client.right, client.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Escapes only <, > and &, which is enough for text placed between <p> tags; quotes pass through
// unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Where the browser renders pages, the viewer shows the page itself in a browser control
// over the text.
void addPageView(HWND viewer) {
    if (!browser::currentBackend()->rendersPages()) return;
    createWindow(0, browser::kBrowserClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, viewer,
                 childId(kHelpPageId));
}

LRESULT viewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            HWND text =
                createWindow(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                             kMargin, kMargin, 0, 0, hwnd, childId(kHelpTextId));
            // Returning -1 from WM_CREATE refuses the window's creation, so no viewer is kept
            // without its text child.
            if (text == nullptr) return -1;
            addPageView(hwnd);
            return 0;
        }
        case WM_SIZE:
            fitText(hwnd);
            return 0;
        case WM_CTLCOLORSTATIC:
            // Gives the static the COLOR_WINDOW brush, so the text's background matches the class
            // background.
            return reinterpret_cast<LRESULT>(sysColorBrush(COLOR_WINDOW));
        case WM_NCDESTROY: {
            HWND self = hwnd;
            // Clears the shared handle only while it still names this window, so destroying an
            // older viewer cannot wipe a newer one.
            viewerWindow.compare_exchange_strong(self, nullptr);
            break;
        }
        default:
            break;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

bool registerViewerClass() {
    // Registration runs once per process. It also counts as done when registerClass fails but the
    // class already exists. The result, including a failure, is cached for good.
    static const bool registered = [] {
        WindowClass windowClass;
        windowClass.className = kHelpViewerClassName;
        windowClass.windowProc = viewerProc;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        // COLOR_WINDOW + 1 is the window-class convention for naming a system colour as the
        // background brush.
        windowClass.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        return registerClass(windowClass) != 0 || classInfo(kHelpViewerClassName).has_value();
    }();
    return registered;
}

// Centres a window of at most 640 x 480 in the work area, shrunk to fit it. Example: a work area
// from 0,0 to 800,600 gives x 80 and y 60.
HWND createViewer(HWND owner, const std::string& caption) {
    if (!registerViewerClass()) return nullptr;
    const RECT area = workArea();
    const int width = std::min<int>(kViewerSize.cx, area.right - area.left);
    const int height = std::min<int>(kViewerSize.cy, area.bottom - area.top);
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    HWND viewer = createWindow(0, kHelpViewerClassName, caption, WS_OVERLAPPEDWINDOW, x, y, width,
                               height, owner, nullptr);
    if (viewer != nullptr) viewerWindow = viewer;
    return viewer;
}

HWND showPage(HWND owner, const Page& page) {
    // The viewer is owned by the top-level window of `owner`, not by the control that was passed,
    // or by none when `owner` is not a window.
    HWND root = isWindow(owner) ? getAncestor(owner, GA_ROOT) : nullptr;
    HWND viewer = viewerWindow;
    if (!isWindow(viewer)) {
        viewer = createViewer(root, page.caption);
        if (viewer == nullptr) return nullptr;
    } else {
        // An existing viewer takes the new owner, since GWLP_HWNDPARENT on a top-level window sets
        // its owner; the viewer is never made its own owner.
        if (root != viewer)
            setWindowLong(viewer, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(root));
        setWindowText(viewer, page.caption);
    }
    setWindowText(getDlgItem(viewer, kHelpTextId), page.text);
    if (HWND view = getDlgItem(viewer, kHelpPageId)) {
        // A page that was not found has no path, so its message is shown as escaped HTML.
        // Otherwise the browser loads the file by a file URL.
        browser::navigate(view, page.path.empty() ? "<p>" + escapeHtml(page.text) + "</p>"
                                                  : "file://" + page.path);
    }
    // Restores a minimised viewer, then raises and activates it, so a repeated call brings it to
    // the front.
    showWindow(viewer, isIconic(viewer) ? SW_RESTORE : SW_SHOW);
    setWindowPos(viewer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    setForegroundWindow(viewer);
    return viewer;
}

}  // namespace

// Each call uses a reader of its own, so conversions share no state.
HtmlText htmlToText(std::string_view html) { return HtmlReader(html).read(); }

// The cheap checks come before any window is touched: an unknown command, a bad location or a
// missing folder returns 0. HH_DISPLAY_TOC also needs index.htm to exist, yet still shows the
// topic when one is given. A missing topic file still reaches showPage, which shows the not-found
// text.
HWND htmlHelp(HWND owner, std::string_view location, UINT command, uintptr_t /*data*/) {
    if (command != HH_DISPLAY_TOPIC && command != HH_DISPLAY_TOC) return nullptr;
    const auto parsed = parseLocation(location);
    if (!parsed) return nullptr;
    const FileInfo folder = fileInfo(parsed->folder);
    if (!folder.exists || !folder.directory) return nullptr;
    const std::string contents = parsed->folder + "/" + kContentsPage;
    if (command == HH_DISPLAY_TOC && !isFile(contents)) return nullptr;
    const std::string page =
        parsed->topic.empty() ? contents : parsed->folder + "/" + parsed->topic;
    return showPage(owner, loadPage(page, fileNameOf(page)));
}

}  // namespace platform::user
