// Tracking menus: pop-up windows for the open menus and the modal loop that takes mouse and
// keyboard input until an item is chosen or the menu is dismissed. The owner window holds
// the capture meanwhile, so that every mouse message comes to this loop, which reads the
// screen point each message carries.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/shapes.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/menu_drawing.h"
#include "platform/user/controls/menu_frame.h"
#include "platform/user/controls/menu_table.h"
#include "platform/user/controls/modal_loop.h"
#include "platform/user/desktop.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace detail {
namespace {

// The window bytes of a pop-up: the menu it shows and the window that owns the menu.
constexpr int kMenuOffset = 0;
// The owner handle takes the second LONG_PTR slot, right after the menu; menuPopupWindowBytes
// reserves exactly two such slots, so another field here needs that count raised too.
constexpr int kOwnerOffset = static_cast<int>(sizeof(LONG_PTR));

// Which window shows which menu now, for getMenuItemRect.
struct ShownPopups {
    // Guards the map only; openLevel and closeLevel take it briefly and send no messages while
    // holding it.
    std::mutex mutex;
    // One window per menu: opening a menu again overwrites its entry, and closeLevel erases the
    // entry only while it still names the window being closed, so closing an older window leaves a
    // newer entry in place.
    std::unordered_map<HMENU, HWND> windows;
};

// Created with new and never deleted, so the table stays valid even when callers run during static
// destruction.
ShownPopups& shownPopups() {
    static auto* instance = new ShownPopups;
    return *instance;
}

// Window procedure of the pop-up windows; the menu and owner it paints come from the window bytes
// that openLevel fills.
LRESULT popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = beginPaint(hwnd, &paint);
            if (dc != nullptr) {
                RECT client{};
                getClientRect(hwnd, &client);
                // The client origin is 0,0, so right and bottom are the width and height that the
                // layout produced.
                paintPopup(reinterpret_cast<HMENU>(getWindowLong(hwnd, kMenuOffset)),
                           reinterpret_cast<HWND>(getWindowLong(hwnd, kOwnerOffset)), dc,
                           {client.right, client.bottom});
                endPaint(hwnd, &paint);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            // Nonzero tells the paint code that the background is handled; paintPopup fills the
            // whole area.
            return 1;  // the paint fills everything
        // Together with WS_EX_NOACTIVATE, a click on a pop-up leaves the owner active, so the
        // owner keeps the capture and keyboard focus.
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Double-clicks count as presses, because a quick second click on a menu arrives as a DBLCLK
// message rather than a BUTTONDOWN.
bool isPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

// The first item carrying MF_HILITE, or -1; selectIn clears the old item before setting the new
// one, so one menu normally has at most one.
int selectedIn(const MenuRecord& record) {
    for (size_t i = 0; i < record.items.size(); ++i) {
        if (record.items[i].selected()) return static_cast<int>(i);
    }
    return -1;
}

class MenuTracker;
// One tracker per thread: canTrack refuses a second while this is set, and endMenu reaches the
// running tracker through it.
thread_local MenuTracker* activeTracker = nullptr;

class MenuTracker {
public:
    // Registers itself on construction and clears the pointer on destruction, so a stack object
    // scopes the tracking.
    MenuTracker(HWND owner, UINT flags, HMENU bar) : owner_(owner), flags_(flags), bar_(bar) {
        activeTracker = this;
    }
    ~MenuTracker() { activeTracker = nullptr; }
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // A pop-up at a screen point; returns the chosen command, 0 when none.
    UINT trackPopup(HMENU menu, POINT at) {
        // begin comes first so the capture and WM_INITMENU precede openLayout, whose
        // WM_INITMENUPOPUP lets the owner change items before they are measured; the root pop-up
        // opens with no item selected.
        begin(menu, true);
        SIZE size = openLayout(menu, 0);
        openLevel(menu, placeRoot(at, size), size, -1);
        loop();
        return finish();
    }

    // The menu bar, with the entry `item` selected (and its pop-up open when `open`).
    UINT trackBar(int item, bool open, bool selectFirst) {
        begin(bar_, false);
        // selectBarItem can already end tracking (for instance when a pop-up window cannot be
        // created), in which case the loop is skipped and finish runs at once.
        selectBarItem(item, open, selectFirst);
        if (!ended_) loop();
        return finish();
    }

    void end() { ended_ = true; }

private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
    };
    enum class Where { Nowhere, Bar, Popup };
    struct Hit {
        Where where = Where::Nowhere;
        int level = -1;
        int item = -1;  // -1 over a separator or a gap
    };

    bool notifying() const { return !(flags_ & TPM_NONOTIFY); }

    // The capture is taken even without notifications; it routes every mouse message to the
    // owner's queue, where the loop reads it.
    void begin(HMENU menu, bool popup) {
        setCapture(owner_);
        if (!notifying()) return;
        sendMessage(owner_, WM_ENTERMENULOOP, popup ? TRUE : FALSE, 0);
        sendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }

    void loop() {
        while (!ended_) {
            // Tracking also stops when another window takes the capture, the owner is destroyed,
            // or any open pop-up window is destroyed from outside.
            if (getCapture() != owner_ || !isWindow(owner_) || !levelsAlive()) break;
            MSG msg;
            if (!peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // With the queue empty the thread waits inside the modal loop with MSGF_MENU and
                // the deepest pop-up; a false result ends tracking.
                if (!waitInModalLoop(owner_, MSGF_MENU, deepestWindow())) end();
                continue;
            }
            if (msg.message == WM_QUIT) {
                // The quit message is consumed here, so it is posted again to reach the
                // application's own loop once tracking returns.
                postQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
                end();
            } else if (isMouseMessage(msg.message)) {
                onMouse(msg);
            } else if (isKeyMessage(msg.message)) {
                onKey(msg);
            } else {
                // Messages other than mouse and keyboard go through normal dispatch, so paints and
                // timers of other windows keep running during tracking.
                translateMessage(&msg);
                dispatchMessage(&msg);
            }
        }
    }

    // Cleanup in a fixed order: pop-ups deepest first, the bar highlight cleared and the bar
    // redrawn, the capture released if still held, then WM_MENUSELECT with flags 0xFFFF and no
    // menu as the close notice, and WM_EXITMENULOOP with TRUE for a pop-up track. A command counts
    // only if chosen_ is set, so an identifier of 0 is never mistaken for a choice.
    UINT finish() {
        while (!levels_.empty()) closeLevel();
        if (bar_ != nullptr && barItem_ >= 0) {
            setItemSelected(bar_, barItem_, false);
            drawMenuBar(owner_);
        }
        if (getCapture() == owner_) releaseCapture();
        if (notifying() && isWindow(owner_)) {
            sendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            sendMessage(owner_, WM_EXITMENULOOP, bar_ == nullptr ? TRUE : FALSE, 0);
        }
        return chosen_ ? command_ : 0;
    }

    // A single destroyed pop-up window makes the whole tracking stop in loop.
    bool levelsAlive() const {
        return std::all_of(levels_.begin(), levels_.end(),
                           [](const Level& level) { return isWindow(level.window); });
    }

    HWND deepestWindow() const { return levels_.empty() ? nullptr : levels_.back().window; }

    // --- opening and closing pop-ups

    SIZE openLayout(HMENU menu, int positionInParent) {
        if (notifying()) {
            sendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                        MAKELPARAM(static_cast<WORD>(positionInParent), FALSE));
        }
        return layoutPopup(menu, owner_);
    }

    // Alignment flags move the point first, then an overflowing pop-up flips to the other side of
    // the point, and the result is clamped to the left and top edges. Example: x 950, width 200,
    // screen right 1024 gives 1150 > 1024, so x becomes 750.
    POINT placeRoot(POINT at, SIZE size) const {
        if (flags_ & TPM_CENTERALIGN) {
            at.x -= size.cx / 2;
        } else if (flags_ & TPM_RIGHTALIGN) {
            at.x -= size.cx;
        }
        if (flags_ & TPM_VCENTERALIGN) {
            at.y -= size.cy / 2;
        } else if (flags_ & TPM_BOTTOMALIGN) {
            at.y -= size.cy;
        }
        const RECT screen = desktopRect();
        if (at.x + size.cx > screen.right) at.x -= size.cx;
        if (at.y + size.cy > screen.bottom) at.y -= size.cy;
        return {std::max(at.x, screen.left), std::max(at.y, screen.top)};
    }

    // `selectFirst` of -1 opens the pop-up with nothing selected; any other value is the item to
    // select once it is shown.
    void openLevel(HMENU menu, POINT at, SIZE size, int selectFirst) {
        HWND window =
            createWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClassName, "",
                         WS_POPUP, at.x, at.y, size.cx, size.cy, owner_, nullptr);
        if (window == nullptr) {
            // A pop-up that cannot be created ends tracking without a command rather than leaving
            // a level with no window.
            end();
            return;
        }
        // The window bytes are set before the window is shown, so its first WM_PAINT already finds
        // the menu and owner.
        setWindowLong(window, kMenuOffset, reinterpret_cast<LONG_PTR>(menu));
        setWindowLong(window, kOwnerOffset, reinterpret_cast<LONG_PTR>(owner_));
        {
            std::lock_guard guard(shownPopups().mutex);
            shownPopups().windows[menu] = window;
        }
        levels_.push_back({menu, window});
        // SW_SHOWNA shows it without activating it, and updateWindow paints it at once, before any
        // selection is drawn on top.
        showWindow(window, SW_SHOWNA);
        updateWindow(window);
        if (selectFirst >= 0) selectIn(static_cast<int>(levels_.size()) - 1, selectFirst, false);
    }

    // The level is popped before its highlight is cleared, so the menu record does not keep
    // MF_HILITE into the next time it is opened.
    void closeLevel() {
        Level level = levels_.back();
        levels_.pop_back();
        auto record = readMenu(level.menu);
        if (record) setItemSelected(level.menu, selectedIn(*record), false);
        {
            std::lock_guard guard(shownPopups().mutex);
            auto it = shownPopups().windows.find(level.menu);
            if (it != shownPopups().windows.end() && it->second == level.window) {
                shownPopups().windows.erase(it);
            }
        }
        if (isWindow(level.window)) destroyWindow(level.window);
    }

    // Keeps levels 0 through `level`; -1 closes every pop-up.
    void closeLevelsAfter(int level) {
        while (static_cast<int>(levels_.size()) > level + 1) closeLevel();
    }

    // Opens the sub-menu of the selected item of `level`, beside that item.
    void openSubMenu(int level, int item, bool selectFirst) {
        // Nothing happens for an invalid position, an item without a sub-menu, a disabled item or
        // a sub-menu handle that is no longer a menu.
        auto record = readMenu(levels_[static_cast<size_t>(level)].menu);
        if (!record || item < 0 || static_cast<size_t>(item) >= record->items.size()) return;
        const MenuEntry& entry = record->items[static_cast<size_t>(item)];
        if (entry.subMenu == nullptr || entry.disabled() || !isMenu(entry.subMenu)) return;
        closeLevelsAfter(level);
        RECT parent{};
        getWindowRect(levels_[static_cast<size_t>(level)].window, &parent);
        const SIZE size = openLayout(entry.subMenu, item);
        // The sub-menu overlaps the parent's right border, and its top is set so that its first
        // item, drawn kPopupBorder below its top, lines up with the chosen item. Example: parent
        // top 200, item top 23 gives y 220, and the first item starts at 223, which equals 200 +
        // 23.
        POINT at{parent.right - kPopupBorder, parent.top + entry.rect.top - kPopupBorder};
        const RECT screen = desktopRect();
        // Too wide on the right, it flips to the parent's left side; too tall, it is pushed up to
        // end at the screen's bottom rather than flipped.
        if (at.x + size.cx > screen.right) at.x = parent.left - size.cx + kPopupBorder;
        if (at.y + size.cy > screen.bottom) at.y = screen.bottom - size.cy;
        openLevel(entry.subMenu, {std::max(at.x, screen.left), std::max(at.y, screen.top)}, size,
                  selectFirst ? firstSelectable(entry.subMenu) : -1);
    }

    // --- the menu bar

    RECT barItemOnScreen(int item) const {
        // Bar item rectangles are kept in window coordinates, so offsetting by the window origin
        // gives screen coordinates; failure yields an empty rectangle.
        auto record = readMenu(bar_);
        RECT windowRect{};
        if (!record || item < 0 || static_cast<size_t>(item) >= record->items.size() ||
            !getWindowRect(owner_, &windowRect)) {
            return {};
        }
        return gdi::offsetRect(record->items[static_cast<size_t>(item)].rect, windowRect.left,
                               windowRect.top);
    }

    // Pop-ups close even when the entry stays the same; the bar is redrawn and WM_MENUSELECT sent
    // only when the selection actually changes.
    void selectBarItem(int item, bool open, bool selectFirst) {
        closeLevelsAfter(-1);
        if (item != barItem_) {
            if (barItem_ >= 0) setItemSelected(bar_, barItem_, false);
            barItem_ = item;
            setItemSelected(bar_, barItem_, true);
            drawMenuBar(owner_);
            notifySelect(bar_, item, false);
        }
        if (open) openBarPopup(selectFirst);
    }

    // The pop-up opens below its bar entry, flips above it when it would cross the screen's
    // bottom, and shifts left to fit the right edge.
    void openBarPopup(bool selectFirst) {
        auto record = readMenu(bar_);
        if (!record || barItem_ < 0 || static_cast<size_t>(barItem_) >= record->items.size()) {
            return;
        }
        const MenuEntry& entry = record->items[static_cast<size_t>(barItem_)];
        if (entry.subMenu == nullptr || entry.disabled() || !isMenu(entry.subMenu)) return;
        const RECT item = barItemOnScreen(barItem_);
        const SIZE size = openLayout(entry.subMenu, barItem_);
        const RECT screen = desktopRect();
        POINT at{item.left, item.bottom};
        if (at.y + size.cy > screen.bottom) at.y = item.top - size.cy;
        if (at.x + size.cx > screen.right) at.x = screen.right - size.cx;
        openLevel(entry.subMenu, {std::max(at.x, screen.left), std::max(at.y, screen.top)}, size,
                  selectFirst ? firstSelectable(entry.subMenu) : -1);
    }

    // Counts all entries, separators included.
    int barCount() const { return bar_ == nullptr ? 0 : getMenuItemCount(bar_); }

    // --- selection

    static int firstSelectable(HMENU menu) {
        auto record = readMenu(menu);
        if (!record) return -1;
        for (size_t i = 0; i < record->items.size(); ++i) {
            if (!record->items[i].separator()) return static_cast<int>(i);
        }
        return -1;
    }

    int selectedAt(int level) const {
        auto record = readMenu(levels_[static_cast<size_t>(level)].menu);
        return record ? selectedIn(*record) : -1;
    }

    // A no-op when the item is already selected, so repeated mouse moves send no repeated
    // notifications. Only the two changed items are redrawn, with ODA_SELECT, through a window DC;
    // a cleared selection (-1) is not notified.
    void selectIn(int level, int item, bool byMouse) {
        const Level& target = levels_[static_cast<size_t>(level)];
        const int old = selectedAt(level);
        if (old == item) return;
        HDC dc = getDC(target.window);
        if (old >= 0) {
            setItemSelected(target.menu, old, false);
            drawMenuItem(target.menu, old, owner_, dc, false, ODA_SELECT);
        }
        if (item >= 0) {
            setItemSelected(target.menu, item, true);
            drawMenuItem(target.menu, item, owner_, dc, false, ODA_SELECT);
        }
        releaseDC(target.window, dc);
        if (item >= 0) notifySelect(target.menu, item, byMouse);
    }

    // The low word of wParam is the command identifier, or the item position for an entry with a
    // sub-menu (with MF_POPUP added); the high word holds the flags. Example: a checked command
    // 105 picked by the mouse sends 105 with MF_HILITE, MF_CHECKED and MF_MOUSESELECT.
    void notifySelect(HMENU menu, int item, bool byMouse) {
        auto record = readMenu(menu);
        if (!notifying() || !record || item < 0 ||
            static_cast<size_t>(item) >= record->items.size()) {
            return;
        }
        const MenuEntry& entry = record->items[static_cast<size_t>(item)];
        UINT flags = MF_HILITE | (entry.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                     (entry.type & (MF_OWNERDRAW | MF_SEPARATOR));
        if (byMouse) flags |= MF_MOUSESELECT;
        WORD first = static_cast<WORD>(entry.id);
        if (entry.subMenu != nullptr) {
            flags |= MF_POPUP;
            first = static_cast<WORD>(item);
        }
        sendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(first, static_cast<WORD>(flags)),
                    reinterpret_cast<LPARAM>(menu));
    }

    // Chooses the item: a command ends tracking, a sub-menu opens.
    void activate(HMENU menu, int level, int item, bool selectFirst) {
        auto record = readMenu(menu);
        if (!record || item < 0 || static_cast<size_t>(item) >= record->items.size()) return;
        const MenuEntry& entry = record->items[static_cast<size_t>(item)];
        if (entry.separator()) return;
        if (entry.subMenu != nullptr) {
            if (level < 0) {
                openBarPopup(selectFirst);
            } else {
                openSubMenu(level, item, selectFirst);
            }
            return;
        }
        if (entry.disabled()) return;
        command_ = entry.id;
        chosen_ = true;
        end();
    }

    // --- mouse

    Hit hitTest(POINT screen) const {
        for (int level = static_cast<int>(levels_.size()) - 1; level >= 0; --level) {
            const Level& each = levels_[static_cast<size_t>(level)];
            RECT windowRect{};
            if (!getWindowRect(each.window, &windowRect) || !gdi::ptInRect(windowRect, screen)) {
                continue;
            }
            const POINT client{screen.x - windowRect.left, screen.y - windowRect.top};
            return {Where::Popup, level, itemAt(each.menu, client)};
        }
        RECT barRect{};
        RECT windowRect{};
        if (bar_ != nullptr && getMenuBarRect(owner_, &barRect) && gdi::ptInRect(barRect, screen) &&
            getWindowRect(owner_, &windowRect)) {
            return {Where::Bar, -1,
                    itemAt(bar_, {screen.x - windowRect.left, screen.y - windowRect.top})};
        }
        return {};
    }

    // A separator answers -1, like a gap, so it can never be selected or chosen.
    static int itemAt(HMENU menu, POINT point) {
        auto record = readMenu(menu);
        if (!record) return -1;
        for (size_t i = 0; i < record->items.size(); ++i) {
            const MenuEntry& entry = record->items[i];
            if (gdi::ptInRect(entry.rect, point))
                return entry.separator() ? -1 : static_cast<int>(i);
        }
        return -1;
    }

    // A right-button release chooses only with TPM_RIGHTBUTTON; other releases and the remaining
    // mouse messages are ignored.
    void onMouse(const MSG& msg) {
        const Hit hit = hitTest(msg.pt);
        if (msg.message == WM_MOUSEMOVE) {
            hover(hit);
        } else if (isPress(msg.message)) {
            press(hit);
        } else if (msg.message == WM_LBUTTONUP ||
                   (msg.message == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON))) {
            release(hit);
        }
    }

    // In a gap, only the deepest pop-up drops its selection, so a parent keeps the item whose
    // sub-menu is open. Hovering over the item that is already selected changes nothing, which
    // keeps its open sub-menu from being closed and reopened. Over the bar, the entry switches and
    // its pop-up opens only if a pop-up was already open.
    void hover(const Hit& hit) {
        if (hit.where == Where::Popup) {
            if (hit.item < 0) {
                if (hit.level == static_cast<int>(levels_.size()) - 1)
                    selectIn(hit.level, -1, true);
                return;
            }
            if (selectedAt(hit.level) == hit.item) return;
            closeLevelsAfter(hit.level);
            selectIn(hit.level, hit.item, true);
            openSubMenu(hit.level, hit.item, false);
        } else if (hit.where == Where::Bar) {
            if (hit.item >= 0 && hit.item != barItem_)
                selectBarItem(hit.item, !levels_.empty(), false);
        } else if (!levels_.empty()) {
            // Off the menus: the deepest pop-up loses its selection unless it opened another.
            selectIn(static_cast<int>(levels_.size()) - 1, -1, true);
        }
    }

    // A press off the menus ends tracking without a command; a press inside a pop-up only selects,
    // and the choice comes on release.
    void press(const Hit& hit) {
        if (hit.where == Where::Nowhere) {
            end();
        } else if (hit.where == Where::Bar) {
            if (hit.item == barItem_ && !levels_.empty()) {
                end();  // a second press on the open entry closes it
            } else if (hit.item >= 0) {
                selectBarItem(hit.item, true, false);
            }
        } else {
            hover(hit);
        }
    }

    // A release on the bar chooses only the entry already selected and only when it has no
    // sub-menu; entries with sub-menus are opened by the press instead.
    void release(const Hit& hit) {
        if (hit.where == Where::Popup && hit.item >= 0) {
            activate(levels_[static_cast<size_t>(hit.level)].menu, hit.level, hit.item, false);
        } else if (hit.where == Where::Bar && hit.item >= 0 && hit.item == barItem_) {
            auto record = readMenu(bar_);
            if (record && record->items[static_cast<size_t>(hit.item)].subMenu == nullptr) {
                activate(bar_, -1, hit.item, false);
            }
        }
    }

    // --- keyboard

    void onKey(const MSG& msg) {
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            mnemonic(static_cast<char>(msg.wParam));
            return;
        }
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
        switch (static_cast<int>(msg.wParam)) {
            case VK_ESCAPE:
                escape();
                break;
            // Alt or F10 pressed again during tracking closes the menus without a command.
            case VK_MENU:
            case VK_F10:
                end();
                break;
            case VK_UP:
                move(-1);
                break;
            case VK_DOWN:
                // On the bar with no pop-up open, Down opens the selected entry's pop-up with its
                // first item selected.
                if (levels_.empty()) {
                    openBarPopup(true);
                } else {
                    move(1);
                }
                break;
            case VK_RIGHT:
                right();
                break;
            case VK_LEFT:
                left();
                break;
            case VK_RETURN:
                enter();
                break;
            default:
                // Translation posts the WM_CHAR for this key, which the loop then passes to
                // mnemonic.
                translateMessage(&msg);  // a character may follow: a mnemonic
                break;
        }
    }

    // When a bar is being tracked, Escape from its only pop-up returns to the bar with the entry
    // still selected; the next Escape ends tracking.
    void escape() {
        if (levels_.size() > 1 || (levels_.size() == 1 && bar_ != nullptr)) {
            closeLevel();  // back to the level above, or to the menu bar
        } else {
            end();
        }
    }

    // Wraps around and skips separators; the tries bound stops the search in a menu made only of
    // separators. Example: 5 items with 4 selected and a step of 1 gives 0; with none selected, a
    // step of -1 starts at 4.
    void move(int step) {
        if (levels_.empty()) return;
        const int level = static_cast<int>(levels_.size()) - 1;
        auto record = readMenu(levels_.back().menu);
        if (!record || record->items.empty()) return;
        const int count = static_cast<int>(record->items.size());
        int item = selectedIn(*record);
        for (int tries = 0; tries < count; ++tries) {
            item = item < 0 ? (step > 0 ? 0 : count - 1) : (item + step + count) % count;
            if (!record->items[static_cast<size_t>(item)].separator()) {
                selectIn(level, item, false);
                return;
            }
        }
    }

    // Right opens the selected item's sub-menu with its first item selected; otherwise it moves to
    // the next bar entry, wrapping (3 entries: 2 goes to 0), and opens that entry's pop-up only if
    // one was open.
    void right() {
        if (!levels_.empty()) {
            const int level = static_cast<int>(levels_.size()) - 1;
            const int item = selectedAt(level);
            auto record = readMenu(levels_.back().menu);
            if (record && item >= 0 &&
                record->items[static_cast<size_t>(item)].subMenu != nullptr) {
                openSubMenu(level, item, true);
                return;
            }
        }
        if (bar_ != nullptr && barCount() > 0) {
            selectBarItem((barItem_ + 1) % barCount(), !levels_.empty(), true);
        }
    }

    // Left closes a sub-menu, but never the root pop-up; at the root or on the bar it moves to the
    // previous bar entry, for example (0 - 1 + 3) % 3 = 2.
    void left() {
        if (levels_.size() > 1) {
            closeLevel();
        } else if (bar_ != nullptr && barCount() > 0) {
            selectBarItem((barItem_ - 1 + barCount()) % barCount(), !levels_.empty(), true);
        }
    }

    // With no pop-up open, Enter activates the bar entry itself: it either opens its pop-up with
    // the first item selected or chooses its command.
    void enter() {
        if (levels_.empty()) {
            if (bar_ != nullptr) activate(bar_, -1, barItem_, true);
            return;
        }
        const int level = static_cast<int>(levels_.size()) - 1;
        const int item = selectedAt(level);
        auto record = readMenu(levels_.back().menu);
        if (!record || item < 0) return;
        const MenuEntry& entry = record->items[static_cast<size_t>(item)];
        if (entry.subMenu == nullptr && entry.disabled()) {
            // A disabled sub-menu entry falls through to activate, where the open functions reject
            // it, so Enter on it does nothing.
            end();  // Enter on a greyed command closes the menu without a command
            return;
        }
        activate(levels_.back().menu, level, item, true);
    }

    // Mnemonics are looked up in the deepest pop-up, or in the bar when none is open; the typed
    // character is lowercased before comparison, and a character of 0 is ignored.
    void mnemonic(char typed) {
        const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
        const bool inBar = levels_.empty();
        HMENU menu = inBar ? bar_ : levels_.back().menu;
        auto record = readMenu(menu);
        if (!record || wanted == 0) return;
        std::vector<int> matches;
        for (size_t i = 0; i < record->items.size(); ++i) {
            const MenuEntry& entry = record->items[i];
            if (!entry.separator() && mnemonicOf(entry.text) == wanted) {
                matches.push_back(static_cast<int>(i));
            }
        }
        if (matches.empty()) return;
        const int current = inBar ? barItem_ : selectedIn(*record);
        if (matches.size() > 1) {
            // Several entries share it: each press selects the next one.
            auto next = std::upper_bound(matches.begin(), matches.end(), current);
            const int item = next == matches.end() ? matches.front() : *next;
            if (inBar) {
                selectBarItem(item, false, false);
            } else {
                selectIn(static_cast<int>(levels_.size()) - 1, item, false);
            }
            return;
        }
        // A single match is selected and activated at once, which either chooses its command or
        // opens its sub-menu with the first item selected.
        if (inBar) {
            selectBarItem(matches.front(), false, false);
            activate(bar_, -1, matches.front(), true);
        } else {
            const int level = static_cast<int>(levels_.size()) - 1;
            selectIn(level, matches.front(), false);
            activate(menu, level, matches.front(), true);
        }
    }

    HWND owner_;
    UINT flags_;
    HMENU bar_;
    // -1 while no bar entry is selected, always so in pop-up tracking.
    int barItem_ = -1;
    // The stack of open pop-ups: index 0 is the root, the back is the deepest, the one that
    // keyboard input acts on.
    std::vector<Level> levels_;
    bool ended_ = false;
    // Set together with command_ in activate; finish returns a command only when this is true.
    bool chosen_ = false;
    UINT command_ = 0;
};

// Tracking must run on the owner's thread, because the loop reads that thread's queue and the
// capture belongs to that window.
bool canTrack(HWND owner) {
    return activeTracker == nullptr && isWindow(owner) &&
           windowThreadId(owner) == currentThreadId();
}

// Posted rather than sent, so WM_COMMAND arrives only after tracking has unwound; a high word of 0
// marks it as coming from a menu.
void postCommand(HWND owner, UINT command) {
    postMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}

// Same test as itemAt, with the screen point turned into window coordinates, where bar rectangles
// are kept.
int barItemAt(HWND hwnd, HMENU bar, POINT screen) {
    RECT windowRect{};
    if (!getWindowRect(hwnd, &windowRect)) return -1;
    const POINT point{screen.x - windowRect.left, screen.y - windowRect.top};
    auto record = readMenu(bar);
    if (!record) return -1;
    for (size_t i = 0; i < record->items.size(); ++i) {
        if (!record->items[i].separator() && gdi::ptInRect(record->items[i].rect, point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

LRESULT menuPopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return popupProc(hwnd, message, wParam, lParam);
}

// Room for the menu and owner handles at kMenuOffset and kOwnerOffset.
int menuPopupWindowBytes() { return 2 * static_cast<int>(sizeof(LONG_PTR)); }

// A press that lands on no bar entry, or on a separator, starts no tracking; otherwise the pressed
// entry opens at once.
void trackMenuBar(HWND hwnd, POINT screen) {
    HMENU bar = getMenu(hwnd);
    if (!isMenu(bar) || !canTrack(hwnd)) return;
    const int item = barItemAt(hwnd, bar, screen);
    if (item < 0) return;
    MenuTracker tracker(hwnd, 0, bar);
    const UINT command = tracker.trackBar(item, true, false);
    if (command != 0) postCommand(hwnd, command);
}

// With no mnemonic, tracking starts with the first entry selected and no pop-up open, as for F10
// or Alt.
void trackMenuBarByKey(HWND hwnd, char mnemonic) {
    HMENU bar = getMenu(hwnd);
    if (!isMenu(bar) || !canTrack(hwnd) || getMenuItemCount(bar) <= 0) return;
    int item = 0;
    const bool byMnemonic = mnemonic != 0;
    if (byMnemonic) {
        auto record = readMenu(bar);
        const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(mnemonic)));
        item = -1;
        // Unlike mnemonic inside tracking, separators are not skipped here, and the first match is
        // taken.
        for (size_t i = 0; record && i < record->items.size(); ++i) {
            if (mnemonicOf(record->items[i].text) == wanted) {
                item = static_cast<int>(i);
                break;
            }
        }
        if (item < 0) return;
        // An entry without a sub-menu needs no tracking: its command is posted directly unless it
        // is grayed or disabled, and the function returns either way.
        if (getSubMenu(bar, item) == nullptr) {
            const UINT id = getMenuItemId(bar, item);
            if (!(getMenuState(bar, static_cast<UINT>(item), MF_BYPOSITION) &
                  (MF_GRAYED | MF_DISABLED))) {
                postCommand(hwnd, id);
            }
            return;
        }
    }
    MenuTracker tracker(hwnd, 0, bar);
    // A mnemonic on an entry with a sub-menu opens that pop-up with its first item selected.
    const UINT command = tracker.trackBar(item, byMnemonic, byMnemonic);
    if (command != 0) postCommand(hwnd, command);
}

}  // namespace detail

using namespace detail;

// The rectangle argument is ignored. FALSE only when tracking is refused; with TPM_RETURNCMD the
// chosen command comes back (0 for none) instead of being posted; otherwise TRUE, whether or not
// anything was chosen.
BOOL trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT*) {
    if (!isMenu(menu) || !canTrack(owner)) return FALSE;
    MenuTracker tracker(owner, flags, nullptr);
    const UINT command = tracker.trackPopup(menu, {x, y});
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command != 0) postCommand(owner, command);
    return TRUE;
}

// Reaches only a tracker on the calling thread; setting the flag makes its loop stop before it
// reads the next message.
bool endMenu() {
    if (activeTracker == nullptr) return false;
    activeTracker->end();
    return true;
}

// With a window, the menu must be that window's menu bar and the stored window coordinates are
// offset by the window origin; with no window, the pop-up that now shows the menu is looked up,
// and false is returned when none shows it.
bool getMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect) {
    if (rect == nullptr) return false;
    auto record = readMenu(menu);
    if (!record || position >= record->items.size()) return false;
    const RECT item = record->items[position].rect;
    HWND window = hwnd;
    if (window == nullptr) {
        std::lock_guard guard(shownPopups().mutex);
        auto it = shownPopups().windows.find(menu);
        if (it == shownPopups().windows.end()) return false;
        window = it->second;
    } else if (getMenu(hwnd) != menu) {
        return false;
    }
    RECT windowRect{};
    if (!getWindowRect(window, &windowRect)) return false;
    *rect = gdi::offsetRect(item, windowRect.left, windowRect.top);
    return true;
}

}  // namespace platform::user
