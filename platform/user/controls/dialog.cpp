// Dialogs from templates, their default handling, navigation keys and the modal loop.
#include "platform/user/controls/dialog.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/system/debug_output.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/controls/modal_loop.h"
#include "platform/user/desktop.h"
#include "platform/user/focus.h"
#include "platform/user/keyboard.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace {

// Window longs: the message result, the dialog procedure, one value for the dialog's owner.
constexpr int kProcOffset = static_cast<int>(sizeof(LONG_PTR));
constexpr int kDialogBytes = static_cast<int>(3 * sizeof(LONG_PTR));

// One dialog's state in the registry map. endDialog sets done and result, and the modal loop reads
// them. dialogBoxIndirect sets modal once creation returns. defaultId answers DM_GETDEFID.
struct DialogState {
    bool modal = false;
    bool done = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
};

// Process-wide: baseUnits scales dialog units in mapDialogRect, openedHook is called for each
// modal dialog before its loop starts, and the mutex guards all of it.
struct Registry {
    std::mutex mutex;
    std::unordered_map<HWND, DialogState> states;
    SIZE baseUnits{8, 16};
    DialogOpenedHook openedHook;
};
Registry& registry() {
    // Allocated once and never freed, so the registry stays usable however late a dialog is
    // destroyed.
    static auto* instance = new Registry;
    return *instance;
}

// Each caller works on its own dialog on its own thread; the lock guards the map itself.
template <typename Change>
auto withState(HWND dialog, Change change) {
    std::lock_guard guard(registry().mutex);
    // operator[] makes a default state (IDOK default, not modal, not done) for a window with none
    // yet, so DM_SETDEFID or endDialog still finds an entry even before makeControls runs.
    return change(registry().states[dialog]);
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)); }

// For these messages the procedure's return value is itself the result (a brush, or whether to set
// the focus). For all others, a handled message returns what the procedure stored in
// DWLP_MSGRESULT.
bool isDialogResultMessage(UINT message) {
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Dropping the state at the window's last message keeps the map from growing with destroyed
    // dialogs.
    if (message == WM_NCDESTROY) {
        std::lock_guard guard(registry().mutex);
        registry().states.erase(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    auto proc = reinterpret_cast<DLGPROC>(getWindowLong(hwnd, kProcOffset));
    if (proc) {
        // Cleared before each call so that a result stored for an earlier message is not returned
        // for this one.
        setWindowLong(hwnd, DWLP_MSGRESULT, 0);
        if (const INT_PTR handled = proc(hwnd, message, wParam, lParam)) {
            return isDialogResultMessage(message) ? handled : getWindowLong(hwnd, DWLP_MSGRESULT);
        }
        // The procedure may have destroyed the dialog, and the default handling below must not run
        // on a dead handle.
        if (!isWindow(hwnd)) return 0;
    }
    switch (message) {
        case WM_CLOSE:
            // Posted rather than sent, so the procedure sees an IDCANCEL click after WM_CLOSE has
            // returned, just as if Cancel were pressed.
            postMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(getDlgItem(hwnd, IDCANCEL)));
            return 0;
        case DM_GETDEFID:
            return MAKELPARAM(
                static_cast<WORD>(withState(hwnd, [](auto& s) { return s.defaultId; })),
                DC_HASDEFID);
        case DM_SETDEFID:
            withState(hwnd, [wParam](auto& s) { return s.defaultId = static_cast<int>(wParam); });
            return TRUE;
        // Reached with no procedure, or when it returns FALSE; TRUE lets createDialogIndirect
        // focus the first tab stop.
        case WM_INITDIALOG:
            return TRUE;
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

bool registerDialogClass() {
    // Registered once per process. If the class already exists, registerClass fails but the class
    // lookup still counts it as available.
    static const bool registered = [] {
        WindowClass dialog;
        dialog.className = WC_DIALOG;
        dialog.windowProc = dialogWindowProc;
        dialog.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
        dialog.windowExtra = kDialogBytes;
        // A system colour index plus one stands for that colour's brush as the class background.
        dialog.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DFACE + 1));
        return registerClass(dialog) != 0 || classInfo(WC_DIALOG).has_value();
    }();
    return registered;
}

// Where the dialog goes: centred over the owner's window or the work area when the template
// asks for it or gives no place, else at its place in the owner's client area.
POINT placeOf(const resources::DialogTemplate& dialog, HWND owner, SIZE size) {
    // A template at (0,0) without DS_CENTER is still centred. Otherwise x=10, y=20 with base units
    // 8x16 maps to 20,40 pixels inside the owner's client area.
    if (!(dialog.style & DS_CENTER) && (dialog.x != 0 || dialog.y != 0)) {
        const RECT units = mapDialogRect({dialog.x, dialog.y, dialog.x, dialog.y});
        POINT place{units.left, units.top};
        if (owner) clientToScreen(owner, &place);
        return place;
    }
    RECT around = workArea();
    // A hidden owner gives way to the work area.
    if (owner && isWindowVisible(owner)) getWindowRect(owner, &around);
    // For a 1024x768 work area at the origin and a 300x200 dialog: ((1024-300)/2, (768-200)/2) =
    // (362, 284).
    return {around.left + (around.right - around.left - size.cx) / 2,
            around.top + (around.bottom - around.top - size.cy) / 2};
}

void makeControls(HWND hwnd, const resources::DialogTemplate& dialog) {
    int defaultId = IDOK;
    bool defaultFound = false;
    for (const resources::DialogControl& control : dialog.controls) {
        const RECT place =
            mapDialogRect({control.x, control.y, control.x + control.cx, control.y + control.cy});
        // A picture named by number is the template's; the control shows none.
        const bool pictureName = !control.text.empty() && control.text[0] == '#';
        createWindow(control.exStyle, control.className, pictureName ? "" : control.text,
                     control.style | WS_CHILD, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, hwnd, childId(control.id));
        // Only these two spellings of the class name count when looking for the default button.
        const bool button = control.className == "BUTTON" || control.className == "Button";
        // The first BS_DEFPUSHBUTTON wins; with none, the default stays IDOK.
        if (!defaultFound && button && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            defaultId = control.id;
            defaultFound = true;
        }
    }
    // Stored after every control exists, replacing any default set while they were being made.
    withState(hwnd, [defaultId](auto& s) { return s.defaultId = defaultId; });
}

bool isPushButton(HWND hwnd) {
    return (sendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

// The focus moves through the group of the focused control, wrapping at its ends.
void moveInGroup(HWND focused, bool previous) {
    HWND first = focused;
    // Walks back to the WS_GROUP sibling that starts the group, or to the first sibling when none
    // has the style.
    while (first && !(styleOf(first) & WS_GROUP)) {
        HWND before = getWindow(first, GW_HWNDPREV);
        if (!before) break;
        first = before;
    }
    std::vector<HWND> group;
    for (HWND sibling = first; sibling; sibling = getWindow(sibling, GW_HWNDNEXT)) {
        // The next WS_GROUP sibling ends the group. Hidden or disabled members are left out but do
        // not end it.
        if (sibling != first && (styleOf(sibling) & WS_GROUP)) break;
        if (isWindowVisible(sibling) && isWindowEnabled(sibling)) group.push_back(sibling);
    }
    if (group.empty()) return;
    auto it = std::find(group.begin(), group.end(), focused);
    // A focused control missing from the list (hidden or disabled) counts as index 0.
    const size_t at = it == group.end() ? 0 : static_cast<size_t>(it - group.begin());
    const size_t count = group.size();
    // Adding count-1 instead of subtracting 1 keeps the unsigned index from going below zero:
    // going back from 0 of 3 gives (0+2)%3 = 2, the last member.
    setFocus(group[(at + (previous ? count - 1 : 1)) % count]);
}

// The modal dialogs of this thread, innermost last. While one is open its keys take their
// dialog meaning in whatever loop takes them, its own or one a host runs meanwhile.
thread_local std::vector<HWND> modalDialogs;
// One hook per thread, installed by the first modal dialog and removed when the last one closes.
thread_local HHOOK keyHook = nullptr;

LRESULT dialogKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only messages being removed from the queue are acted on, so a peek that leaves a key queued
    // does not handle it twice. Only the innermost modal dialog gets the keys.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && !modalDialogs.empty() &&
        msg->message == WM_KEYDOWN && isDialogMessage(modalDialogs.back(), msg)) {
        // Emptying the message means whichever loop removed it dispatches nothing; the dialog's
        // own loop skips WM_NULL outright.
        msg->message = WM_NULL;
        msg->wParam = 0;
        msg->lParam = 0;
    }
    return callNextHook(keyHook, code, wParam, lParam);
}

void clickCommand(HWND dialog, int id) {
    // Sent, so the command is handled before the key handling returns.
    sendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(getDlgItem(dialog, id)));
}

}  // namespace

SIZE dialogBaseUnits() {
    std::lock_guard guard(registry().mutex);
    return registry().baseUnits;
}

void setDialogBaseUnits(SIZE units) {
    std::lock_guard guard(registry().mutex);
    // Zero or negative units are ignored, which keeps mapDialogRect from shrinking every dialog to
    // nothing.
    if (units.cx > 0 && units.cy > 0) registry().baseUnits = units;
}

RECT mapDialogRect(const RECT& units) {
    const SIZE base = dialogBaseUnits();
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of its
    // height. The product is taken in 64 bits before dividing: 100 units across with base 8 gives
    // 200 pixels.
    auto x = [&base](LONG v) { return static_cast<LONG>(int64_t{v} * base.cx / 4); };
    auto y = [&base](LONG v) { return static_cast<LONG>(int64_t{v} * base.cy / 8); };
    return {x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

HWND createDialogIndirect(const resources::DialogTemplate& dialog, HWND owner, DLGPROC proc,
                          LPARAM param) {
    if (!registerDialogClass()) return nullptr;
    // WS_VISIBLE is held back until the controls exist and WM_INITDIALOG has run, and a dialog is
    // never made as a child.
    const DWORD style = dialog.style & ~WS_VISIBLE & ~WS_CHILD;
    const DWORD exStyle =
        dialog.exStyle | ((dialog.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    const RECT client = mapDialogRect({0, 0, dialog.cx, dialog.cy});
    RECT frame = client;
    // The template size is the client area; the frame grows it by the borders and caption of these
    // styles.
    adjustWindowRect(frame, style, false, exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT place = placeOf(dialog, owner, size);
    HWND hwnd = createWindow(exStyle, WC_DIALOG, dialog.caption, style, place.x, place.y, size.cx,
                             size.cy, owner, nullptr);
    if (!hwnd) return nullptr;
    // Stored before makeControls, so messages the controls send to the dialog while being created
    // can already reach the procedure.
    setWindowLong(hwnd, kProcOffset, reinterpret_cast<LONG_PTR>(proc));
    makeControls(hwnd, dialog);
    // nextTabItem reads each control's own WS_VISIBLE bit, because the dialog itself is still
    // hidden here.
    HWND first = nextTabItem(hwnd, nullptr, false);
    const LRESULT focus = sendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!isWindow(hwnd)) return nullptr;
    // A modeless dialog that called endDialog during WM_INITDIALOG is only marked done at that
    // point; here it is destroyed and null returned.
    if (withState(hwnd, [](auto& s) { return s.done && !s.modal; })) {
        destroyWindow(hwnd);
        return nullptr;
    }
    // A FALSE result from WM_INITDIALOG means the procedure placed the focus itself.
    if (focus && first) setFocus(first);
    if (dialog.style & WS_VISIBLE) showWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND createDialog(const Library& library, const resources::ResourceId& id, HWND owner, DLGPROC proc,
                  LPARAM param) {
    auto dialog = resources::loadDialog(library, id);
    return dialog ? createDialogIndirect(*dialog, owner, proc, param) : nullptr;
}

INT_PTR dialogBoxIndirect(const resources::DialogTemplate& dialog, HWND owner, DLGPROC proc,
                          LPARAM param) {
    // An owner that is gone or belongs to another thread fails with -1.
    if (owner && (!isWindow(owner) || windowThreadId(owner) != currentThreadId())) return -1;
    // The owner's top-level window is the one disabled, which blocks input to all of its children.
    HWND root = owner ? getAncestor(owner, GA_ROOT) : nullptr;
    resources::DialogTemplate hidden = dialog;
    hidden.style &= ~WS_VISIBLE;
    // Modal before WM_INITDIALOG, so that an endDialog there ends the loop rather than the window.
    if (!registerDialogClass()) return -1;
    HWND hwnd = createDialogIndirect(hidden, owner, proc, param);
    if (!hwnd) return -1;
    withState(hwnd, [](auto& s) { return s.modal = true; });
    // An owner that was already disabled is left so and is not enabled afterwards.
    const bool disableOwner = root && isWindowEnabled(root);
    if (disableOwner) enableWindow(root, false);
    showWindow(hwnd, SW_SHOW);
    updateWindow(hwnd);
    modalDialogs.push_back(hwnd);
    if (!keyHook) keyHook = setMessageHook(dialogKeyHook);
    DialogOpenedHook hook;
    {
        std::lock_guard guard(registry().mutex);
        hook = registry().openedHook;
    }
    auto done = [hwnd] {
        return !isWindow(hwnd) || withState(hwnd, [](auto& s) { return s.done; });
    };
    // The opened hook runs once the dialog is shown, unless WM_INITDIALOG already ended it.
    if (hook && !done()) hook(hwnd);
    while (!done()) {
        MSG msg;
        if (!peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // An empty queue waits in the shared modal wait. When that wait gives false, the
            // dialog is ended with IDCANCEL instead of spinning.
            if (detail::waitInModalLoop(root, MSGF_DIALOGBOX, hwnd)) continue;
            if (!isWindow(hwnd)) break;
            debugOutput("Dialog \"" + windowText(hwnd) + "\" left unanswered\n");
            endDialog(hwnd, IDCANCEL);
            break;
        }
        if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so the outer loop still ends once this dialog closes.
            postQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            endDialog(hwnd, IDCANCEL);
            break;
        }
        if (msg.message == WM_NULL) continue;  // taken by the dialog's keys
        translateMessage(&msg);
        dispatchMessage(&msg);
    }
    // Popped after the loop whatever ended it, so nested dialogs unwind innermost first.
    modalDialogs.pop_back();
    if (modalDialogs.empty() && keyHook) {
        removeMessageHook(keyHook);
        keyHook = nullptr;
    }
    const INT_PTR result =
        isWindow(hwnd) ? withState(hwnd, [](auto& s) { return s.result; }) : INT_PTR{IDCANCEL};
    // The owner is enabled again before the dialog is destroyed, then activated.
    if (disableOwner) enableWindow(root, true);
    if (isWindow(hwnd)) destroyWindow(hwnd);
    if (root && isWindow(root)) setActiveWindow(root);
    return result;
}

INT_PTR dialogBox(const Library& library, const resources::ResourceId& id, HWND owner, DLGPROC proc,
                  LPARAM param) {
    auto dialog = resources::loadDialog(library, id);
    return dialog ? dialogBoxIndirect(*dialog, owner, proc, param) : -1;
}

bool endDialog(HWND dialog, INT_PTR result) {
    // Only windows of the dialog class can be ended; any other handle gives false.
    if (!isWindow(dialog) || className(dialog) != WC_DIALOG) return false;
    const bool modal = withState(dialog, [result](auto& s) {
        s.done = true;
        s.result = result;
        return s.modal;
    });
    // A modeless dialog ending in WM_INITDIALOG goes when its creation returns.
    if (!modal && isWindowVisible(dialog)) destroyWindow(dialog);
    return true;
}

bool dialogEnded(HWND dialog) {
    // A handle that no longer exists counts as ended.
    if (!isWindow(dialog)) return true;
    return withState(dialog, [](auto& s) { return s.done; });
}

HWND nextTabItem(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> stops;
    for (HWND child = getWindow(dialog, GW_CHILD); child; child = getWindow(child, GW_HWNDNEXT)) {
        // The control's own style: a dialog being made is not shown yet.
        const DWORD style = styleOf(child);
        // Hidden or disabled controls, and those without WS_TABSTOP, are not stops.
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && isWindowEnabled(child))
            stops.push_back(child);
    }
    if (stops.empty()) return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    // A null control, or one that is not a stop, starts at the first stop going forward or the
    // last going back.
    if (it == stops.end()) return previous ? stops.back() : stops.front();
    const size_t at = static_cast<size_t>(it - stops.begin());
    const size_t count = stops.size();
    // Wraps around: forward from the last of 4 stops gives (3+1)%4 = 0.
    return stops[(at + (previous ? count - 1 : 1)) % count];
}

bool isDialogMessage(HWND dialog, MSG* msg) {
    // Only keys aimed at the dialog or one of its descendants are taken.
    if (!msg || !isWindow(dialog) || (msg->hwnd != dialog && !isChild(dialog, msg->hwnd)))
        return false;
    if (msg->message != WM_KEYDOWN) return false;
    HWND focused = getFocus();
    // The focused control's WM_GETDLGCODE decides which navigation keys it keeps for itself.
    const LRESULT code = focused ? sendMessage(focused, WM_GETDLGCODE, msg->wParam, 0) : 0;
    switch (static_cast<int>(msg->wParam)) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
            // A negative Shift state means the key is held, and the focus moves backward.
            if (HWND next = nextTabItem(dialog, focused, keyState(VK_SHIFT) < 0)) setFocus(next);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
            if (focused && isChild(dialog, focused))
                moveInGroup(focused, msg->wParam == static_cast<WPARAM>(VK_LEFT) ||
                                         msg->wParam == static_cast<WPARAM>(VK_UP));
            return true;
        case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS) return false;
            // Return clicks the focused push button, otherwise the default button that DM_GETDEFID
            // reports.
            const int id = focused && isChild(dialog, focused) && isPushButton(focused)
                               ? getDlgCtrlID(focused)
                               : LOWORD(sendMessage(dialog, DM_GETDEFID, 0, 0));
            clickCommand(dialog, id);
            return true;
        }
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) return false;
            clickCommand(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

DialogOpenedHook setDialogOpenedHook(DialogOpenedHook hook) {
    std::lock_guard guard(registry().mutex);
    // Swapping hands back the previous hook so a caller can restore it. An empty hook is never
    // called.
    std::swap(registry().openedHook, hook);
    return hook;
}

}  // namespace platform::user
