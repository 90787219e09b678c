/*
 * Shows a modal message box made of a button row, an optional drawn icon and wrapped text, and
 * returns the identifier of the chosen button. messageBox first offers the request to the
 * process-wide hook. If the hook does not answer, it builds a BoxState on its own stack, measures
 * a layout, creates the box and its child controls, and stores a pointer to the state in the box's
 * first window slot. runBox then pumps the thread's messages and handles navigation and mnemonic
 * keys itself, while messageBoxProc turns button clicks and closing into answers; both end the
 * loop through BoxState::finish, which keeps only the first answer. The owner's top-level window
 * is disabled during the loop and enabled again before the box is destroyed.
 */
#include "platform/user/controls/message_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/system/debug_output.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/modal_loop.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/desktop.h"
#include "platform/user/focus.h"
#include "platform/user/keyboard.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace {

// Pixel sizes for the layout; the icon bitmaps, the disc and the icon control share the kIconSize
// square.
constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Used for measuring; it gives the same flags that the static control derives from SS_LEFT |
// SS_NOPREFIX, so the measured rectangle matches the one the text control wraps into.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT;

// The identifier is also the answer the button gives; in the caption, & marks the mnemonic letter.
struct ButtonSpec {
    int id;
    std::string text;
};

// Buttons in left-to-right order for the MB_TYPEMASK bits; an unknown value gives an empty list,
// which messageBox refuses with answer 0.
std::vector<ButtonSpec> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return {{IDOK, "OK"}};
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
        default:
            return {};
    }
}

// Reached by runBox, takeKey and messageBoxProc through the pointer in the box's window slot; it
// lives on messageBox's stack for as long as the box runs.
struct BoxState {
    UINT type = 0;
    std::vector<ButtonSpec> buttons;
    // Index into buttons, clamped by messageBox to the last button.
    size_t defaultButton = 0;
    int answer = 0;
    bool done = false;

    // Escape and closing: Cancel, or OK when it is the only button; 0 when neither exists.
    int cancelAnswer() const {
        for (const auto& button : buttons) {
            if (button.id == IDCANCEL) return IDCANCEL;
        }
        return (type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
    }
    // The first nonzero answer wins, so later clicks or keys are ignored once done is set, and 0
    // (no way to cancel) leaves the box open: Escape in an MB_YESNO box calls finish(0) and
    // nothing happens.
    void finish(int id) {
        if (id == 0 || done) return;
        answer = id;
        done = true;
    }
    // Only identifiers of this box's own buttons become answers.
    bool owns(int id) const {
        return std::any_of(buttons.begin(), buttons.end(),
                           [&](const ButtonSpec& button) { return button.id == id; });
    }
};

// Null before messageBox stores the pointer and after it clears it, so every caller checks.
BoxState* stateOf(HWND box) { return reinterpret_cast<BoxState*>(getWindowLong(box, 0)); }

struct HookSlot {
    std::mutex mutex;
    MessageBoxHook hook;
};

// Never deleted, so the slot stays usable even while statics are being destroyed at exit.
HookSlot& hookSlot() {
    static auto* instance = new HookSlot;
    return *instance;
}

// --- the icon: a disc with a sign, drawn here as there are no system icons

struct IconLook {
    COLORREF disc;
    COLORREF sign;
    const char* symbol;  // null: a cross
};

// Only the icon bits choose the look; MB_ICONERROR and MB_ICONSTOP share MB_ICONHAND's value. Any
// other icon value gives no icon, and the text starts at the left margin.
std::optional<IconLook> lookOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IconLook{RGB(204, 0, 0), RGB(255, 255, 255), nullptr};
        case MB_ICONQUESTION:
            return IconLook{RGB(0, 84, 166), RGB(255, 255, 255), "?"};
        case MB_ICONEXCLAMATION:
            return IconLook{RGB(240, 190, 0), RGB(0, 0, 0), "!"};
        case MB_ICONASTERISK:
            return IconLook{RGB(0, 84, 166), RGB(255, 255, 255), "i"};
        default:
            return std::nullopt;
    }
}

// Fills the disc of the icon's square, row by row.
void fillDisc(HDC dc, COLORREF color) {
    // With radius 15 and centre 16, row 0 has dy = -15.5 and is skipped; row 1 has dy = -14.5,
    // half = round(sqrt(14.75)) = 4, filling columns 12 to 20; row 15 gets half = 15, columns 1 to
    // 31. Rows 1 to 30 are filled.
    const double radius = kIconSize / 2.0 - 1;
    const double centre = kIconSize / 2.0;
    for (int y = 0; y < kIconSize; ++y) {
        const double dy = y + 0.5 - centre;
        if (std::abs(dy) > radius) continue;
        const int half = static_cast<int>(std::lround(std::sqrt(radius * radius - dy * dy)));
        detail::fillColor(
            dc, {static_cast<LONG>(centre) - half, y, static_cast<LONG>(centre) + half, y + 1},
            color);
    }
}

void drawSign(HDC dc, const IconLook& look) {
    // A null symbol draws two 3-pixel diagonal strokes instead of a letter.
    if (look.symbol == nullptr) {
        gdi::UniquePen pen(gdi::createPen(PS_SOLID, 3, look.sign));
        gdi::ScopedSelection selected(dc, pen.get());
        gdi::moveTo(dc, 10, 10);
        gdi::lineTo(dc, 22, 22);
        gdi::moveTo(dc, 21, 10);
        gdi::lineTo(dc, 9, 22);
        return;
    }
    // The sign is drawn bold on one line, centred in the icon square, with a transparent
    // background so the disc shows around it.
    gdi::UniqueFont font(gdi::createFont("Arial", -22, FW_BOLD));
    gdi::ScopedSelection selected(dc, font.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, look.sign);
    RECT rect{0, 0, kIconSize, kIconSize};
    gdi::drawText(dc, look.symbol, rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

gdi::UniqueIcon makeIcon(UINT type) {
    const auto look = lookOf(type);
    // No icon bits give a null icon; a failed bitmap or DC creation also gives null, and the box
    // is then laid out without an icon.
    if (!look) return nullptr;
    gdi::UniqueBitmap picture(gdi::createCompatibleBitmap(nullptr, kIconSize, kIconSize));
    gdi::UniqueBitmap mask(gdi::createCompatibleBitmap(nullptr, kIconSize, kIconSize));
    gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
    if (!picture || !mask || !dc) return nullptr;
    {
        gdi::ScopedSelection selected(dc.get(), picture.get());
        fillDisc(dc.get(), look->disc);
        drawSign(dc.get(), *look);
    }
    {
        gdi::ScopedSelection selected(dc.get(), mask.get());
        // The mask is white outside the disc and black on it, so the icon shows the picture on the
        // disc and leaves the corners transparent.
        detail::fillColor(dc.get(), {0, 0, kIconSize, kIconSize}, RGB(255, 255, 255));
        fillDisc(dc.get(), RGB(0, 0, 0));
    }
    ICONINFO info;
    info.hbmMask = mask.get();
    info.hbmColor = picture.get();
    return gdi::UniqueIcon(gdi::createIconIndirect(info));
}

// --- layout

struct Layout {
    SIZE client{};
    RECT text{};
    RECT icon{};
    int buttonsLeft = 0;
    int buttonsTop = 0;
};

SIZE measureText(std::string_view text, int maxWidth) {
    HDC dc = getDC(nullptr);
    RECT rect{0, 0, maxWidth, 0};
    {
        gdi::ScopedSelection font(dc, gdi::getStockObject(DEFAULT_GUI_FONT));
        // An empty text is measured as one space, so the text area still gets a line's height.
        // DT_CALCRECT only sets rect to the size of the wrapped text, at most maxWidth wide, and
        // draws nothing.
        gdi::drawText(dc, text.empty() ? std::string_view(" ") : text, rect,
                      kTextFormat | DT_CALCRECT);
    }
    releaseDC(nullptr, dc);
    return {gdi::rectWidth(rect), gdi::rectHeight(rect)};
}

Layout layOut(std::string_view text, std::string_view caption, bool withIcon, size_t buttons) {
    const RECT area = workArea();
    // The text wraps at five eighths of the work area's width (800 pixels on a 1280-pixel area);
    // the caption is measured against the full width.
    const SIZE textSize = measureText(text, gdi::rectWidth(area) * 5 / 8);
    const SIZE captionSize = measureText(caption, gdi::rectWidth(area));
    Layout layout;
    const int textLeft = withIcon ? kMargin + kIconSize + kMargin : kMargin;
    int textTop = kMargin;
    // Short text is centred on the icon: a 16-pixel line next to the icon gives textTop = 11 + (32
    // - 16) / 2 = 19.
    if (withIcon && textSize.cy < kIconSize) textTop += (kIconSize - textSize.cy) / 2;
    // A text taller than the screen is cut; the box stays on the screen.
    const int chrome = metrics::kCaption + 2 * metrics::kFixedFrame + 3 * kMargin + kButtonHeight;
    // chrome is the height the box needs apart from the text: the caption bar, both frame edges,
    // three margins and the button row. The max with 0 below keeps the rectangle from turning
    // upside down when even that does not fit.
    const int textHeight = std::min<int>(textSize.cy, gdi::rectHeight(area) - chrome - textTop);
    layout.text = {textLeft, textTop, textLeft + textSize.cx, textTop + std::max(textHeight, 0)};
    layout.icon = {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    const int contentBottom = std::max<int>(layout.text.bottom, withIcon ? layout.icon.bottom : 0);
    // Two buttons give 2 * 81 - 6 = 156 pixels.
    const int rowWidth = static_cast<int>(buttons) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The widest of these wins: the text plus the right margin, the button row plus both margins,
    // or the caption plus four margins.
    const int width =
        std::max({static_cast<int>(layout.text.right) + kMargin, rowWidth + 2 * kMargin,
                  static_cast<int>(captionSize.cx) + 4 * kMargin});
    // Continuing the icon example: contentBottom = max(35, 43) = 43, so the buttons sit at 54 and
    // the client height is 54 + 23 + 11 = 88.
    layout.buttonsTop = contentBottom + kMargin;
    layout.buttonsLeft = (width - rowWidth) / 2;
    layout.client = {width, layout.buttonsTop + kButtonHeight + kMargin};
    return layout;
}

// Centred over the owner when it shows, else over the work area; kept inside the work area.
POINT placeBox(HWND owner, SIZE size) {
    const RECT area = workArea();
    RECT over = area;
    // A hidden or minimised owner is ignored, and the box centres on the work area.
    if (owner != nullptr && isWindowVisible(owner) && !isIconic(owner)) getWindowRect(owner, &over);
    POINT at{over.left + (gdi::rectWidth(over) - size.cx) / 2,
             over.top + (gdi::rectHeight(over) - size.cy) / 2};
    // The max keeps the upper bound of the clamp at or above the lower one when the box is larger
    // than the work area; the box then sits at the area's left or top edge. Example: area 0..1280,
    // owner 1000..1400, box 300 wide gives at.x = 1050, which is clamped to 980.
    at.x = std::clamp<LONG>(at.x, area.left, std::max(area.left, area.right - size.cx));
    at.y = std::clamp<LONG>(at.y, area.top, std::max(area.top, area.bottom - size.cy));
    return at;
}

HWND createBox(const Layout& layout, std::string_view caption, UINT type, HWND owner) {
    RECT frame{0, 0, layout.client.cx, layout.client.cy};
    DWORD exStyle = WS_EX_DLGMODALFRAME;
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) exStyle |= WS_EX_TOPMOST;
    // Grows the client rectangle to the outer size for this style, so layout.client remains
    // exactly the client area.
    adjustWindowRect(frame, kBoxStyle, false, exStyle);
    const SIZE size{gdi::rectWidth(frame), gdi::rectHeight(frame)};
    const POINT at = placeBox(owner, size);
    // An empty caption becomes the title "Error"; the box is a popup owned by the given window,
    // which messageBox passes as the top-level root.
    return createWindow(exStyle, detail::kMessageBoxClassName, caption.empty() ? "Error" : caption,
                        kBoxStyle, at.x, at.y, size.cx, size.cy, owner, nullptr);
}

std::vector<HWND> createControls(HWND box, const Layout& layout, const BoxState& state,
                                 std::string_view text, HICON icon) {
    if (icon != nullptr) {
        // setIcon in the static control stores only the handle, so the icon must outlive the
        // control; messageBox keeps it until after the box is destroyed.
        HWND iconControl =
            createWindow(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON, layout.icon.left,
                         layout.icon.top, kIconSize, kIconSize, box, childId(kIconId));
        sendMessage(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    // Gets the measured rectangle; with matching format flags it wraps the text the same way.
    createWindow(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                 layout.text.left, layout.text.top, gdi::rectWidth(layout.text),
                 gdi::rectHeight(layout.text), box, childId(kTextId));
    std::vector<HWND> buttons;
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        // Only the button at defaultButton gets BS_DEFPUSHBUTTON.
        style |= i == state.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (i == 0) style |= WS_GROUP;
        const int x = layout.buttonsLeft + static_cast<int>(i) * (kButtonWidth + kButtonGap);
        // The child id is the answer, so the LOWORD of a BN_CLICKED in messageBoxProc is the
        // answer itself.
        buttons.push_back(createWindow(0, WC_BUTTON, state.buttons[i].text, style, x,
                                       layout.buttonsTop, kButtonWidth, kButtonHeight, box,
                                       childId(static_cast<uintptr_t>(state.buttons[i].id))));
    }
    // Same order as state.buttons, so an index into one is an index into the other.
    return buttons;
}

// --- the box's own keys, as a dialog would take them

int focusedButton(const std::vector<HWND>& buttons) {
    // -1 when focus is on the box, on a static or on another window.
    auto it = std::find(buttons.begin(), buttons.end(), getFocus());
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void moveFocus(const std::vector<HWND>& buttons, int step) {
    const int count = static_cast<int>(buttons.size());
    // With no focused button, counting starts at the first one. Example: three buttons, none
    // focused, step -1 gives (0 - 1 + 3) % 3 = 2, the last button. Adding count keeps the operand
    // of % non-negative for the steps of -1 and 1 used here; buttons is never empty, because
    // messageBox refuses an empty button set.
    const int current = std::max(focusedButton(buttons), 0);
    setFocus(buttons[static_cast<size_t>((current + step + count) % count)]);
}

bool chooseByMnemonic(BoxState& state, char typed) {
    // Case of the typed letter is ignored; it is compared with detail::mnemonicOf of each caption,
    // custom captions included, and the first match in button order wins.
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    for (const auto& button : state.buttons) {
        if (detail::mnemonicOf(button.text) == wanted) {
            state.finish(button.id);
            return true;
        }
    }
    return false;
}

// True when the message was the box's to take.
bool takeKey(BoxState& state, HWND box, const std::vector<HWND>& buttons, const MSG& msg) {
    // Takes only messages for the box or its children; input for the thread's other windows passes
    // through untouched.
    if (msg.hwnd != box && !isChild(box, msg.hwnd)) return false;
    // A character with no matching mnemonic returns false and is dispatched as usual. Key-downs
    // not taken below go through translateMessage, so a typed y comes back here as WM_CHAR on a
    // later pass.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        return chooseByMnemonic(state, static_cast<char>(msg.wParam));
    }
    // Consumed key-downs never reach translateMessage, so Enter, Escape, Tab and the arrows
    // produce no WM_CHAR for the focused button.
    if (msg.message != WM_KEYDOWN) return false;
    switch (static_cast<int>(msg.wParam)) {
        case VK_RETURN: {
            const int focused = focusedButton(buttons);
            // Enter with focus outside the buttons chooses the default button.
            const size_t chosen = focused >= 0 ? static_cast<size_t>(focused) : state.defaultButton;
            state.finish(state.buttons[chosen].id);
            return true;
        }
        case VK_ESCAPE:
            // In a box with no cancel answer the key is still swallowed, but finish(0) leaves the
            // box open.
            state.finish(state.cancelAnswer());
            return true;
        case VK_TAB:
            // A negative keyState means Shift is held, which moves backwards.
            moveFocus(buttons, keyState(VK_SHIFT) < 0 ? -1 : 1);
            return true;
        case VK_LEFT:
        case VK_UP:
            moveFocus(buttons, -1);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocus(buttons, 1);
            return true;
        default:
            return false;
    }
}

void runBox(BoxState& state, HWND box, HWND owner, const std::vector<HWND>& buttons,
            std::string_view caption, std::string_view text) {
    // Ends on an answer, on destruction of the box, when no message can come, or on WM_QUIT.
    while (!state.done) {
        if (!isWindow(box)) return;  // destroyed from outside: no answer
        MSG msg;
        // Nothing is queued: the owner gets its idle notice and the display waits. true means a
        // message may now be waiting.
        if (!peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (detail::waitInModalLoop(owner, MSGF_DIALOGBOX, box)) continue;
            if (!isWindow(box)) return;
            // No message can come: the box ends as cancelled, or with its default button when it
            // has no cancel answer, and the answer is logged with the caption and text.
            const int cancel = state.cancelAnswer();
            state.finish(cancel != 0 ? cancel : state.buttons[state.defaultButton].id);
            debugOutput("Message box \"" + std::string(caption) + "\" left unanswered, answer " +
                        std::to_string(state.answer) + ": " + std::string(text));
            return;
        }
        if (msg.message == WM_QUIT) {
            // Removing WM_QUIT would hide it from the outer loop, so it is posted again with the
            // same exit code; the box then ends as an unanswered one does.
            postQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            const int cancel = state.cancelAnswer();
            state.finish(cancel != 0 ? cancel : state.buttons[state.defaultButton].id);
            return;
        }
        // The box's own keys are handled before translation; everything else, including the clicks
        // that reach messageBoxProc, is dispatched normally.
        if (takeKey(state, box, buttons, msg)) continue;
        translateMessage(&msg);
        dispatchMessage(&msg);
    }
}

}  // namespace

namespace detail {

// One pointer-sized extra window slot, at offset 0, where messageBox stores the BoxState pointer
// that stateOf reads.
int messageBoxWindowBytes() { return static_cast<int>(sizeof(LONG_PTR)); }

LRESULT messageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* state = stateOf(hwnd);
    switch (message) {
        case WM_COMMAND:
            // Commands that arrive while state is null are ignored; only BN_CLICKED from the box's
            // own buttons gives an answer.
            if (state != nullptr && HIWORD(wParam) == BN_CLICKED && state->owns(LOWORD(wParam))) {
                state->finish(LOWORD(wParam));
            }
            return 0;
        case WM_CLOSE:
            // Closing gives the same answer as Escape, and when there is no cancel answer it
            // leaves the box open.
            if (state != nullptr) state->finish(state->cancelAnswer());
            return 0;  // the loop destroys the box
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace detail

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    // The swap under the lock hands the caller back the hook it replaced.
    std::lock_guard guard(hookSlot().mutex);
    std::swap(hookSlot().hook, hook);
    return hook;
}

int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return messageBox(owner, text, caption, type, {});
}

int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type,
               const std::vector<std::string>& buttonTexts) {
    // The hook is copied under the lock and called after the lock is released, so a hook that
    // calls setMessageBoxHook does not lock the same mutex twice.
    MessageBoxHook hook;
    {
        std::lock_guard guard(hookSlot().mutex);
        hook = hookSlot().hook;
    }
    // The hook sees every request first, even one with an unknown button set or an owner from
    // another thread.
    if (hook) {
        if (auto answer =
                hook({owner, std::string(text), std::string(caption), type, buttonTexts})) {
            return *answer;
        }
    }
    BoxState state;
    state.type = type;
    state.buttons = buttonsOf(type);
    // Custom captions replace the standard ones by position; extra captions are ignored and
    // buttons without one keep the standard text.
    for (size_t i = 0; i < state.buttons.size() && i < buttonTexts.size(); ++i)
        state.buttons[i].text = buttonTexts[i];
    if (state.buttons.empty()) {
        debugOutput("messageBox: unknown button set " + std::to_string(type & MB_TYPEMASK));
        return 0;
    }
    // An owner that is not a window, or that belongs to another thread, gives 0 without showing
    // anything.
    if (owner != nullptr && (!isWindow(owner) || windowThreadId(owner) != currentThreadId())) {
        return 0;
    }
    // The DEFBUTTON bits become an index: MB_DEFBUTTON3 (0x200) gives 2, which with MB_YESNO is
    // clamped to 1, the last button.
    state.defaultButton = std::min<size_t>((type & MB_DEFMASK) >> 8, state.buttons.size() - 1);
    // The box is owned by the owner's top-level window and disables that window, not the owner
    // itself.
    HWND root = owner != nullptr ? getAncestor(owner, GA_ROOT) : nullptr;

    gdi::UniqueIcon icon = makeIcon(type);
    const Layout layout = layOut(text, caption, icon != nullptr, state.buttons.size());
    HWND box = createBox(layout, caption, type, root);
    if (box == nullptr) return 0;
    // Stored after creation, so messages sent during createWindow find no state.
    setWindowLong(box, 0, reinterpret_cast<LONG_PTR>(&state));
    const std::vector<HWND> buttons = createControls(box, layout, state, text, icon.get());

    // An owner that was already disabled stays disabled afterwards.
    const bool disableOwner = root != nullptr && isWindowEnabled(root);
    if (disableOwner) enableWindow(root, false);
    showWindow(box, SW_SHOW);
    // Focus starts on the default button, so Enter chooses it unless focus has moved.
    setFocus(buttons[state.defaultButton]);
    updateWindow(box);

    runBox(state, box, root, buttons, caption, text);

    if (disableOwner) enableWindow(root, true);
    // The box may already be gone if it was destroyed from outside. The slot is cleared before
    // destroyWindow, so messages during destruction find no pointer into this stack frame.
    if (isWindow(box)) {
        setWindowLong(box, 0, 0);
        destroyWindow(box);
    }
    // done is false only when the box was destroyed before any answer.
    return state.done ? state.answer : 0;
}

}  // namespace platform::user
