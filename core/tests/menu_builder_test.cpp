// The menus that depend on the user and the connection, and the choice of an access profile.

#include "core/access_profile.h"
#include "core/tests/dialog_answers.h"
#include "core/tests/connection_fixture.h"
#include "platform/user/controls/message_box.h"

namespace {

using testing_connection::ConnectionTest;
namespace user = platform::user;

class MenuBuilderTest : public ConnectionTest {
protected:
    // The profile fake lists two names. By default the current one is the second, so entry 1 is
    // expected checked.
    void TwoProfiles(const std::string& current = "Zuhause") {
        profile_.enumerates = true;
        profile_.names = {"Büro", "Zuhause"};
        profile_.current = current;
    }
    // The entry at position 1 of the connection pop-up, which holds the access profiles.
    HMENU ProfilePopup() { return user::getSubMenu(ConnectionPopup(), 1); }
    bool Checked(HMENU menu, int position) {
        return (user::getMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED) != 0;
    }
    bool OwnerDrawn(HMENU menu, int position) {
        // Only the item's type is requested, which is all the owner-drawn check needs.
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE;
        EXPECT_TRUE(user::getMenuItemInfo(menu, position, true, info));
        return (info.fType & MFT_OWNERDRAW) != 0;
    }
    // Position of the top-level entry with this text; -1 when there is none.
    int TopLevelPosition(const std::string& text) {
        // The menu bar is re-read on each pass, and the first entry whose text matches wins.
        for (int position = 0; position < user::getMenuItemCount(MenuBar()); ++position)
            if (user::menuString(MenuBar(), position, MF_BYPOSITION) == text) return position;
        return -1;
    }
};

TEST_F(MenuBuilderTest, TheUserListBecomesThePopupOfTheUsersEntry) {
    // "A||B|" yields two items with ids 20001 and 20002, the second reading "B". The empty pieces
    // between and after the bars make no items.
    kernel_.settings.userList = platform::Variant("A||B|");
    CreateReady();
    HMENU users = TopLevelPopup("&Benutzer");
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(user::getMenuItemCount(users), 2);
    EXPECT_EQ(user::getMenuItemId(users, 0), 20001u);
    EXPECT_EQ(user::getMenuItemId(users, 1), 20002u);
    EXPECT_EQ(user::menuString(users, 1, MF_BYPOSITION), "B");
    EXPECT_TRUE(OwnerDrawn(users, 0));
    // The top-level users entry is itself owner drawn, not only its items.
    EXPECT_TRUE(OwnerDrawn(MenuBar(), TopLevelPosition("&Benutzer")));
    EXPECT_FALSE(Greyed(MenuBar(), TopLevelPosition("&Benutzer"), MF_BYPOSITION));

    EXPECT_EQ(window_->Menus().CommandText(20002), "B");
    EXPECT_EQ(window_->Menus().CommandText(ID_USER_SWITCH), "Benutzer &wechseln...");
    // Choosing a user's item starts that user, logged as "start B " with a trailing space.
    user::sendMessage(hwnd(), WM_COMMAND, 20002, 0);
    EXPECT_EQ(EventsStartingWith("start "), std::vector<std::string>{"start B "});
}

TEST_F(MenuBuilderTest, AnEmptyUserListGreysTheEntryAndAFailedOneLeavesTheMenu) {
    CreateReady();
    struct Case {
        const char* name;
        std::optional<platform::Variant> list;
        bool greyed;
    } cases[] = {
        {"failed", std::nullopt, false},
        {"not a text", platform::Variant(3), false},
        {"empty", platform::Variant(""), true},
    };
    for (const auto& c : cases) {
        kernel_.settings.userList = c.list;
        window_->Menus().BuildUserList();
        const int position = TopLevelPosition("&Benutzer");
        EXPECT_EQ(Greyed(MenuBar(), position, MF_BYPOSITION), c.greyed) << c.name;
        // Switching the user stays within reach, whatever became of the user list.
        EXPECT_EQ(window_->Menus().CommandText(ID_USER_SWITCH), "Benutzer &wechseln...") << c.name;
        // Greying touches only the users entry. A neighbouring top-level entry found by its text
        // stays enabled.
        EXPECT_FALSE(Greyed(MenuBar(), TopLevelPosition("&Programme"), MF_BYPOSITION)) << c.name;
    }
}

TEST_F(MenuBuilderTest, SeveralAccessProfilesBecomeThePopupAtPositionOne) {
    TwoProfiles();
    CreateReady();
    HMENU profiles = ProfilePopup();
    ASSERT_NE(profiles, nullptr);
    // Several profiles put a pop-up at position 1 with this text. Its items take ids from 20100,
    // and the current profile is checked.
    EXPECT_EQ(user::menuString(ConnectionPopup(), 1, MF_BYPOSITION), "Zugangs&profil");
    EXPECT_TRUE(OwnerDrawn(ConnectionPopup(), 1));
    EXPECT_FALSE(Greyed(ConnectionPopup(), 1, MF_BYPOSITION));
    ASSERT_EQ(user::getMenuItemCount(profiles), 2);
    EXPECT_EQ(user::getMenuItemId(profiles, 0), 20100u);
    EXPECT_EQ(user::getMenuItemId(profiles, 1), 20101u);
    EXPECT_EQ(user::menuString(profiles, 0, MF_BYPOSITION), "Büro");
    EXPECT_TRUE(OwnerDrawn(profiles, 1));
    EXPECT_FALSE(Checked(profiles, 0));
    EXPECT_TRUE(Checked(profiles, 1));

    std::vector<std::string> added;
    // Logged lines that contain this text record each profile item that was added, with its name
    // and id.
    for (const auto& event : fake::events().all())
        if (event.find("Access Profile item added") != std::string::npos) added.push_back(event);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NE(added[0].find("(GUIDP_MAIN)"), std::string::npos) << added[0];
    EXPECT_NE(added[1].find("Access Profile item added Zuhause = 20101"), std::string::npos);

    // Built again, the pop-up is replaced, not added.
    const int items = user::getMenuItemCount(ConnectionPopup());
    profile_.names.push_back("Mobil");
    window_->Menus().BuildAccessProfiles();
    EXPECT_EQ(user::getMenuItemCount(ProfilePopup()), 3);
    EXPECT_EQ(user::getMenuItemCount(ConnectionPopup()), items);
}

// With a single profile, no pop-up is built. The resource's separator placeholder remains, and
// position 1 stays greyed.
TEST_F(MenuBuilderTest, ASingleAccessProfileBuildsNoPopupAndPositionOneStaysGreyed) {
    profile_.enumerates = true;
    profile_.names = {"Büro"};
    profile_.current = "Büro";
    CreateReady();
    const int items = user::getMenuItemCount(ConnectionPopup());
    window_->Menus().BuildAccessProfiles();
    EXPECT_EQ(user::getMenuItemCount(ConnectionPopup()), items);
    // The resource menu's placeholder stays.
    EXPECT_EQ(user::getMenuItemCount(ProfilePopup()), 1);
    EXPECT_TRUE(user::getMenuState(ProfilePopup(), 0, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(Greyed(ConnectionPopup(), 1, MF_BYPOSITION));
}

TEST_F(MenuBuilderTest, TheConnectionCommandsFollowTheOnlineState) {
    TwoProfiles();
    autoDialer_.state = kAutoDialerOn;
    struct Case {
        const char* name;
        bool online;
        bool kernelReady;
        const char* devices;
        HRESULT autoDialer;
        bool connect, hangUp, device, edit, autoDial, pause, profiles;  // enabled
    } cases[] = {
        {"offline", false, true, "ISDN|Modem", kAutoDialerOn, 1, 0, 1, 1, 1, 1, 1},
        {"online", true, true, "ISDN|Modem", kAutoDialerOn, 0, 1, 0, 0, 0, 0, 0},
        {"kernel not ready", false, false, "ISDN|Modem", kAutoDialerOn, 1, 0, 0, 1, 1, 1, 1},
        {"one device", false, true, "ISDN", kAutoDialerOn, 1, 0, 0, 1, 1, 1, 1},
        {"bar only first", false, true, "|ISDN", kAutoDialerOn, 1, 0, 0, 1, 1, 1, 1},
        {"automatic dialer off", false, true, "ISDN|Modem", kAutoDialerOff, 1, 0, 1, 1, 1, 0, 1},
    };
    CreateReady();
    HMENU connection = ConnectionPopup();
    for (const auto& c : cases) {
        kernel_.settings.deviceText = c.devices;
        autoDialer_.state = c.autoDialer;
        // The device text is read while the profiles are built, so this must come before the
        // online state is applied.
        window_->Menus().BuildAccessProfiles();  // reads the devices
        window_->Menus().ApplyOnlineState(c.online, c.kernelReady);
        EXPECT_EQ(!Greyed(connection, ID_CONNECT), c.connect) << c.name;
        EXPECT_EQ(!Greyed(connection, ID_HANGUP), c.hangUp) << c.name;
        EXPECT_EQ(!Greyed(connection, ID_DEVICE_SELECT), c.device) << c.name;
        EXPECT_EQ(!Greyed(connection, ID_PROFILES_EDIT), c.edit) << c.name;
        EXPECT_EQ(!Greyed(connection, ID_AUTODIAL_TOGGLE), c.autoDial) << c.name;
        EXPECT_EQ(!Greyed(connection, ID_AUTODIAL_PAUSE), c.pause) << c.name;
        // Position 1 is the access-profile entry, checked by position because it has no command
        // id.
        EXPECT_EQ(!Greyed(connection, 1, MF_BYPOSITION), c.profiles) << c.name;
    }
}

TEST_F(MenuBuilderTest, GoingOnlineGreysConnectAndOpeningThePopupKeepsIt) {
    CreateReady();
    HMENU connection = ConnectionPopup();
    window_->OnOnlineState(EGUI_ONLINE);
    // Opening the pop-up applies the current online state again, so connect stays greyed while
    // online and becomes enabled once offline.
    user::sendMessage(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(connection), 2);
    EXPECT_TRUE(Greyed(connection, ID_CONNECT));
    EXPECT_FALSE(Greyed(connection, ID_HANGUP));

    window_->OnOnlineState(EGUI_OFFLINE);
    user::sendMessage(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(connection), 2);
    EXPECT_FALSE(Greyed(connection, ID_CONNECT));
    EXPECT_TRUE(Greyed(connection, ID_HANGUP));
}

TEST_F(MenuBuilderTest, AnAutomaticDialerErrorShowsTheMessage) {
    testing_main_window::DialogAnswers answers(0);
    CreateReady();
    window_->Menus().ApplyAutoDialerState(kAutoDialerFailed);
    window_->Menus().ApplyAutoDialerState(kAutoDialerUnavailable);
    const auto& shown = answers.Shown();
    // Only the failure state shows a message box. The unavailable state that follows adds none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, hwnd());
    // Title 40013 (its caption field), message 40012, buttons 40017.
    EXPECT_EQ(shown[0].caption, "Automatische Einwahl");
    EXPECT_EQ(shown[0].text.rfind("Die automatische Einwahl hat einen Fehler gemeldet.", 0), 0u);
    EXPECT_EQ(shown[0].buttonTexts, std::vector<std::string>{"OK"});
}

TEST_F(MenuBuilderTest, SelectingAProfileChecksTheEntryWithExactlyItsName) {
    TwoProfiles("Büro");
    profile_.profileName = "Büro";
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);  // the status bar learns the profile's name
    struct Case {
        const char* name;
        HRESULT selected;
        bool bueroChecked, zuhauseChecked;
        const char* part;  // the access profile's part afterwards
    } cases[] = {
        {"Zuhause", S_OK, false, true, "Zuhause"},
        {"büro", S_OK, false, false, "büro"},    // differs only in case: checks nothing
        {"Büro", E_FAIL, false, false, "büro"},  // refused: nothing changes
    };
    for (const auto& c : cases) {
        profile_.selectResult = c.selected;
        // Cleared before each row so the expected "Büro" tool tip proves the status bar was
        // refreshed from the profile.
        Bar().SetPartTooltip(StatusBar::kAccessProfilePart, "");
        fake::events().clear();
        SelectAccessProfile(window_->Host(), window_->Menus(), Bar(), c.name);
        // The fake records every selection attempt, refused ones included.
        EXPECT_EQ(profile_.selected.back(), c.name);
        std::vector<std::string> written;
        // Only a successful selection writes the name, as a quoted text value.
        if (SUCCEEDED(c.selected))
            written.push_back("write AccessProfile VT_BSTR \"" + std::string(c.name) + "\"");
        EXPECT_EQ(EventsStartingWith("write "), written) << c.name;
        EXPECT_EQ(Checked(ProfilePopup(), 0), c.bueroChecked) << c.name;
        EXPECT_EQ(Checked(ProfilePopup(), 1), c.zuhauseChecked) << c.name;
        EXPECT_EQ(Part(StatusBar::kAccessProfilePart), c.part) << c.name;
        // The status bar was refreshed: the profile's name is the tool tip again.
        EXPECT_EQ(Tooltip(StatusBar::kAccessProfilePart), "Büro") << c.name;
    }
}

TEST_F(MenuBuilderTest, TheStoredProfileIsSelectedAgain) {
    TwoProfiles();
    profile_.selectResult = S_OK;
    CreateReady();
    // With no stored name, nothing is selected.
    ReselectStoredAccessProfile(window_->Host(), window_->Menus(), Bar());
    EXPECT_TRUE(profile_.selected.empty());  // nothing stored

    kernel_.settings.values["AccessProfile"] = platform::Variant("Büro");
    // A stored name is selected once and its entry checked, replacing the default check on the
    // second entry.
    ReselectStoredAccessProfile(window_->Host(), window_->Menus(), Bar());
    EXPECT_EQ(profile_.selected, std::vector<std::string>{"Büro"});
    EXPECT_TRUE(Checked(ProfilePopup(), 0));
    EXPECT_FALSE(Checked(ProfilePopup(), 1));
}

TEST_F(MenuBuilderTest, TheTextOfACommandComesFromThePopupsAndTheirSubMenus) {
    CreateReady();
    // The text includes its accelerator after the tab. An id found in no pop-up or sub-menu gives
    // an empty text.
    EXPECT_EQ(window_->Menus().CommandText(ID_APP_INTERNET), "&Internet\tStrg+I");
    EXPECT_EQ(window_->Menus().CommandText(ID_OPTIONS_MODEM), "&Modem und ISDN...");
    EXPECT_EQ(window_->Menus().CommandText(20150), "");
}

}  // namespace

namespace testing_main_window {
namespace {

TEST_F(MenuBuilderTest, EntriesAreFoundByTheirNormalisedTextInAnyCase) {
    CreateReady();
    HMENU programmes = TopLevelPopup("&Programme");
    MenuBuilder& menus = window_->Menus();
    // Matching drops the ampersand, the hyphen and the text after the tab, and ignores case, so
    // "SMSMAIL" and "smsmail" both find "&SMS-Mail\tStrg+M".
    menus.ApplyToEntry("SMSMAIL", ItemAttribute::Disable);  // "&SMS-Mail\tStrg+M"
    EXPECT_TRUE(Greyed(programmes, ID_APP_SMS));
    menus.ApplyToEntry("smsmail", ItemAttribute::Enable);
    EXPECT_FALSE(Greyed(programmes, ID_APP_SMS));
    menus.ApplyToEntry("Internet", ItemAttribute::Check);
    EXPECT_TRUE(user::getMenuState(programmes, ID_APP_INTERNET, MF_BYCOMMAND) & MF_CHECKED);
    menus.ApplyToEntry("internet", ItemAttribute::Uncheck);
    EXPECT_FALSE(user::getMenuState(programmes, ID_APP_INTERNET, MF_BYCOMMAND) & MF_CHECKED);
    // Other attributes and unknown names change nothing.
    menus.ApplyToEntry("internet", ItemAttribute::Hide);
    // A partial name such as "S&MS" matches no entry, so nothing is greyed.
    menus.ApplyToEntry("S&MS", ItemAttribute::Disable);
    EXPECT_FALSE(Greyed(programmes, ID_APP_INTERNET));
    EXPECT_FALSE(Greyed(programmes, ID_APP_SMS));
}

}  // namespace
}  // namespace testing_main_window
