#pragma once
// The main window with its layout page's callback object, as the page gets it through its
// browser control, and message boxes answered and recorded.

#include <optional>
#include <string>
#include <vector>

#include "core/tests/main_window_fixture.h"
#include "platform/browser/browser.h"
#include "platform/registry/registry.h"
#include "platform/user/controls/message_box.h"

namespace testing_main_window {

class PageTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        previousHook_ = platform::user::setMessageBoxHook(
            [this](const platform::user::MessageBoxRequest& request) -> std::optional<int> {
                boxes_.push_back(request);
                return boxAnswer_;
            });
    }
    void TearDown() override {
        platform::user::setMessageBoxHook(previousHook_);
        MainWindowTest::TearDown();
    }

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

    std::vector<platform::user::MessageBoxRequest> boxes_;
    int boxAnswer_ = IDOK;

private:
    platform::user::MessageBoxHook previousHook_;
};

}  // namespace testing_main_window
