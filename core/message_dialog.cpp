/*
 * Runs the message dialog as a modal box built from a resource template. ShowMessageDialog makes a
 * MessageDialog on the stack, and Show runs the box with the object's address as its init
 * parameter. Proc stores that address in the dialog's user slot on WM_INITDIALOG and passes later
 * messages to Handle. Init sizes the window to the measured message, makes one button per caption
 * plus an optional help button, and hands the children to the skin frame. Command ends the dialog
 * with the chosen button's index, or with the default index for lower ids; the help button opens a
 * topic and leaves the dialog open.
 */
#include "core/message_dialog.h"

#include <algorithm>
#include <optional>

#include "core/resource_module.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/focus.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"
#include "skin/button_text.h"
#include "skin/dialog_frame.h"
#include "skin/fonts.h"
#include "skin/label.h"
#include "support/format_string.h"
#include "support/help_file.h"
#include "support/texts.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace {

class MessageDialog {
public:
    MessageDialog(std::string title, std::string message, std::vector<std::string> captions,
                  int defaultButton, const MessageHelp* help)
        : title_(std::move(title)),
          message_(std::move(message)),
          captions_(std::move(captions)),
          default_(defaultButton) {
        // The help is copied into help_, so the caller's MessageHelp only has to last for this
        // call; a null pointer leaves help_ empty, and no help button is made.
        if (help) help_ = *help;
    }

    int Show(HWND owner) {
        const INT_PTR result = user::dialogBox(ResourceModule(), IDD_MESSAGE, owner, Proc,
                                               reinterpret_cast<LPARAM>(this));
        // A negative result means the box could not be run; it gives the default index, the same
        // answer a cancel gives.
        return result < 0 ? default_ : static_cast<int>(result);
    }

private:
    static INT_PTR Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The slot must be written before it is read, so that WM_INITDIALOG itself reaches Handle;
        // messages that come earlier find no pointer and get FALSE, the default handling.
        if (message == WM_INITDIALOG) user::setWindowLong(hwnd, DWLP_USER, lParam);
        auto* self = reinterpret_cast<MessageDialog*>(user::getWindowLong(hwnd, DWLP_USER));
        return self ? self->Handle(hwnd, message, wParam) : FALSE;
    }

    INT_PTR Handle(HWND hwnd, UINT message, WPARAM wParam) {
        switch (message) {
            case WM_INITDIALOG:
                return Init(hwnd);
            case WM_ERASEBKGND:
                frame_.EraseBackground(reinterpret_cast<HDC>(wParam));
                // TRUE with a message result of 1 tells the dialog manager that the frame has
                // already erased the background.
                user::setWindowLong(hwnd, DWLP_MSGRESULT, 1);
                return TRUE;
            case skin::DialogFrame::kDefaultLookMessage:
                frame_.SetDefaultLook(wParam != 0);
                return TRUE;
            case WM_COMMAND:
                // The low word is read as a signed 16-bit value, so ids with the top bit set come
                // out negative and Command ignores them.
                Command(hwnd, static_cast<int16_t>(LOWORD(wParam)));
                return TRUE;
            case WM_DESTROY:
                frame_.Destroy();
                return FALSE;
            default:
                return FALSE;
        }
    }

    // Measures in a font made just for this purpose on the screen's DC; the inner scope puts the
    // old font back before the DC is released, and the font is freed on return.
    static SIZE Measure(const char* face, int height, int weight, const std::string& text) {
        gdi::UniqueFont font = skin::MakeFont(face, height, weight);
        HDC dc = user::getDC(nullptr);
        SIZE size{};
        {
            gdi::ScopedSelection selected(dc, font.get());
            size = gdi::textExtent(dc, text);
        }
        user::releaseDC(nullptr, dc);
        return size;
    }

    INT_PTR Init(HWND hwnd) {
        // The first '#' field is the window caption and the second is the header title; with no
        // '#', both are the whole title, e.g. "Error#Line lost" gives caption "Error" and header
        // "Line lost".
        const std::vector<std::string> titleFields = skin::SplitFields(title_, '#');
        const std::string headerTitle = titleFields.size() > 1 ? titleFields[1] : title_;
        const int minimum = Measure(skin::kTimes, 21, FW_NORMAL, headerTitle).cx + 100;
        user::setWindowText(hwnd, titleFields[0]);
        int width = minimum;
        int height = 0;
        for (const std::string& line : skin::SplitFields(message_, '\n')) {
            const SIZE size = Measure(skin::kArial, 11, FW_SEMIBOLD, line);
            width = std::max<int>(width, size.cx);
            height += size.cy;
        }
        HWND text = user::createWindow(0, WC_STATIC, message_, WS_CHILD | WS_VISIBLE | SS_LEFT, 12,
                                       12, width, height, hwnd, user::childId(kMessageTextId));
        // Adds 24 to the width for the 12-pixel margins on either side of the text, and 84 to the
        // height for the top margin and the space below the text.
        SetClientSize(hwnd, width + 24, height + 84);
        for (size_t k = 0; k < captions_.size(); ++k) {
            std::string caption = captions_[k];
            // A caption without '#' gets "##" and the negative of its one-based position, e.g. the
            // second caption "No" becomes "No##-2"; captions that already hold '#' stay as they
            // are.
            if (caption.find('#') == std::string::npos)
                caption += FormatString("%c%c%d", '#', '#', -static_cast<int>(k + 1));
            // Each button's id is kFirstButtonId plus its index, so Command gets the index back by
            // subtracting.
            buttons_.push_back(user::createWindow(
                0, WC_BUTTON, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 60, 20, hwnd,
                user::childId(static_cast<uintptr_t>(kFirstButtonId + k))));
        }
        if (help_) {
            std::string caption = help_->caption;
            // Unlike the ordinary buttons, whose numbers are negative, the help caption gets a
            // positive 1; its id comes right after the last caption's.
            if (caption.find('#') == std::string::npos) caption += "##1";
            buttons_.push_back(user::createWindow(
                0, WC_BUTTON, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 60, 20, hwnd,
                user::childId(static_cast<uintptr_t>(kFirstButtonId + captions_.size()))));
        }
        // If the frame cannot dress the dialog, the dialog ends at once with the default index.
        if (!frame_.Initialise(hwnd, nullptr, skin::DialogFrame::kAll, title_)) {
            user::endDialog(hwnd, default_);
            return FALSE;
        }
        // The label is made semibold to match the font used to measure the message, so the text
        // fits the computed size.
        if (skin::Label* label = frame_.LabelOf(text)) label->SetWeight(FW_SEMIBOLD);
        user::setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        user::setForegroundWindow(hwnd);
        // Only an index that names a button (the help button included) becomes the default.
        // DM_SETDEFID makes Enter choose it, and the skinned button looks like the default.
        // Returning FALSE after setting the focus keeps the dialog manager from moving the focus
        // to its first control.
        if (default_ >= 0 && default_ < static_cast<int>(buttons_.size())) {
            HWND chosen = buttons_[static_cast<size_t>(default_)];
            user::sendMessage(hwnd, DM_SETDEFID, static_cast<WPARAM>(kFirstButtonId + default_), 0);
            if (skin::PushButton* button = frame_.ButtonOf(chosen)) button->MakeDefault();
            user::setFocus(chosen);
            return FALSE;
        }
        return TRUE;
    }

    // Resizes the window so that its client area is width by height, using the window's own styles
    // and no menu bar; position and Z order stay the same.
    static void SetClientSize(HWND hwnd, int width, int height) {
        RECT rect{0, 0, width, height};
        user::adjustWindowRect(rect, static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE)),
                               false, static_cast<DWORD>(user::getWindowLong(hwnd, GWL_EXSTYLE)));
        user::setWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Command(HWND hwnd, int id) {
        if (id < 0) return;
        // Ids below the first button's, such as the cancel command that Escape sends, end the
        // dialog with the default index.
        if (id < kFirstButtonId) {
            user::endDialog(hwnd, default_);
            return;
        }
        // Indices among the captions end the dialog with that index. The index just after them is
        // the help button: it opens its topic in the current help file, if there is one, and the
        // dialog stays open. Any higher index does nothing.
        const int k = id - kFirstButtonId;
        if (k < static_cast<int>(captions_.size())) {
            user::endDialog(hwnd, k);
        } else if (help_ && k == static_cast<int>(captions_.size())) {
            if (HelpFile* file = HelpFile::Current()) file->ShowTopic(help_->topic);
        }
    }

    std::string title_;
    std::string message_;
    std::vector<std::string> captions_;
    int default_;
    std::optional<MessageHelp> help_;
    // In caption order, with the help button last, so the default index selects from it directly.
    std::vector<HWND> buttons_;
    // Dresses the children and paints the background; it is released on WM_DESTROY.
    skin::DialogFrame frame_;
};

}  // namespace

int ShowMessageDialog(HWND owner, const std::string& title, const std::string& message,
                      const std::vector<std::string>& captions, int defaultButton,
                      const MessageHelp* help) {
    MessageDialog dialog(title, message, captions, defaultButton, help);
    return dialog.Show(owner);
}

// Loads the three texts by their ids and splits the buttons text at '|', e.g. "Yes|No|Cancel"
// gives three buttons whose answers are 0, 1 and 2.
int ShowMessageDialog(HWND owner, uint32_t titleText, uint32_t messageText, uint32_t buttonsText,
                      int defaultButton) {
    std::string title;
    std::string message;
    std::string buttons;
    LoadText(title, titleText);
    LoadText(message, messageText);
    LoadText(buttons, buttonsText);
    return ShowMessageDialog(owner, title, message, skin::SplitFields(buttons, '|'), defaultButton);
}
