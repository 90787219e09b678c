#pragma once
// The main window with its layout page's callback object, as the page gets it through its
// browser control, and message dialogs answered and recorded.

#include <optional>
#include <string>
#include <vector>

#include "core/tests/dialog_answers.h"
#include "core/tests/main_window_fixture.h"
#include "platform/browser/browser.h"
#include "platform/registry/registry.h"
#include "platform/user/controls/message_box.h"

namespace testing_main_window {

class PageTest : public MainWindowTest {
protected:

    // The page's external object after the window is created.
    platform::ComPtr<IScriptCallback> Page() {
        platform::ComPtr<IScriptCallback> page;
        auto external =
            platform::browser::external(platform::browser::findBrowser(window_->Window()));
        if (external) external->QueryInterface(IID_IScriptCallback, page.outVoid());
        return page;
    }

    // The layout page adds a command.
    void AddCommand(const std::string& key, const std::string& application,
                    const std::string& arguments, const std::string& offline = {}) {
        platform::Bstr k(key), a(application), r(arguments), o(offline);
        ASSERT_EQ(Page()->AddOfflineCommand(k.get(), a.get(), r.get(), o.get()), S_OK);
    }

    // A click of the page on `item`, handled.
    void Click(const std::string& item) {
        platform::Bstr text(item);
        ASSERT_EQ(Page()->OnClick(text.get()), S_OK);
        platform::user::runUntilIdle();
    }

    // A menu entry or internal command, handled.
    void Command(UINT id) {
        platform::user::postMessage(hwnd(), WM_COMMAND, id, 0);
        platform::user::runUntilIdle();
    }

    static void SetMachineString(const std::string& key, const std::string& name,
                                 const std::string& text) {
        namespace reg = platform::registry;
        reg::Key opened;
        ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, key, opened), reg::Status::Ok);
        ASSERT_EQ(reg::setValue(opened, name, reg::Value::string(text)), reg::Status::Ok);
    }

    // The message dialogs shown so far.
    const std::vector<ShownDialog>& Dialogs() const { return dialogs_.Shown(); }

    // The button that answers the next dialogs (0 for the first).
    DialogAnswers dialogs_{0};
};

}  // namespace testing_main_window
