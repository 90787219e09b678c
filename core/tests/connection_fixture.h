#pragma once
// The main window with content parts that log the online flag they are told, and
// the local time zone fixed to UTC so that clock texts do not depend on the machine.

#include <cstdlib>
#include <optional>
#include <string>

#include "core/tests/main_window_fixture.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/status_bar.h"
#include "resources/resource_ids.h"

namespace testing_connection {

class StateNotifications final : public NotificationArea {
public:
    bool Init(HWND, ViewFrame&) override { return true; }
    void StateChanged(bool online) override {
        fake::events().add(std::string("notifications online ") + (online ? "1" : "0"));
    }
};

class StateTeaser final : public Teaser {
public:
    void Init(HWND, ViewFrame&, platform::ComPtr<IAccessModeProfile>) override {}
    void StateChanged(bool online) override {
        fake::events().add(std::string("teaser online ") + (online ? "1" : "0"));
    }
};

class ConnectionTest : public testing_main_window::MainWindowTest {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        MainWindowTest::SetUp();

        ContentParts parts;
        parts.notifications = std::make_unique<StateNotifications>();
        parts.teaser = std::make_unique<StateTeaser>();
        HostObjects host = window_->Host();
        window_ = std::make_unique<MainWindow>(&module_, std::move(parts));
        window_->Host() = host;
        HandOutHostObjects(*window_);
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    StatusBar& Bar() { return window_->Status(); }
    // A part's text without the blanks that setting appends.
    std::string Part(int part) {
        std::string text = Bar().PartText(part);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string Tooltip(int part) { return platform::user::statusBarTipText(Bar().Window(), part); }

    HMENU MenuBar() { return platform::user::getMenu(hwnd()); }
    // The pop-up of the top-level entry with this text; null when there is none.
    HMENU TopLevelPopup(const std::string& text) {
        HMENU bar = MenuBar();
        for (int position = 0; position < platform::user::getMenuItemCount(bar); ++position) {
            if (platform::user::menuString(bar, position, MF_BYPOSITION) == text)
                return platform::user::getSubMenu(bar, position);
        }
        return nullptr;
    }
    HMENU ConnectionPopup() { return TopLevelPopup("&Verbindung"); }
    bool Greyed(HMENU menu, UINT item, UINT flags = MF_BYCOMMAND) {
        const UINT state = platform::user::getMenuState(menu, item, flags);
        EXPECT_NE(state, static_cast<UINT>(-1)) << "no item " << item;
        return (state & MF_GRAYED) != 0;
    }

    size_t HangUps() { return EventsStartingWith("notify 3 ").size(); }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace testing_connection
