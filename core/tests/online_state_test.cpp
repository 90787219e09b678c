// The online state, the connection clock, the connection icon and the automatic hang-up.

#include "core/tests/connection_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/system/clock.h"
#include "platform/user/event_loop.h"

namespace {

using testing_connection::ConnectionTest;
namespace user = platform::user;
namespace gdi = platform::gdi;

// Times are in milliseconds, the unit runFor and clock::advance take.
constexpr uint32_t kSecond = 1000;
constexpr uint32_t kMinute = 60 * kSecond;

// kernel_.settings holds the values the window reads for the automatic hang-up when it goes
// online, and dialer_ supplies the traffic counters read at each clock tick.
class OnlineStateTest : public ConnectionTest {
protected:
    // AutoHangup 1 switches it on; the time-out is in minutes, so 5 becomes a deadline of 5 *
    // 60000 ms.
    void ArmFiveMinutes() {
        kernel_.settings.storeValues["AutoHangup"] = platform::Variant(1);
        kernel_.settings.storeValues["AutoHangupTimeout"] = platform::Variant(5);
    }
    // Only the third and fourth counters count as traffic, and only when the call reports S_OK.
    void Traffic(uint32_t third, uint32_t fourth) {
        dialer_.trafficResult = S_OK;
        dialer_.counters[2] = third;
        dialer_.counters[3] = fourth;
    }
    void NoTraffic() { Traffic(0, 0); }
};

// Until kMainViewLoadedMessage arrives an online state is dropped entirely: the state stays
// EGUI_UNK, nothing is armed and the content is not told; after it the same call takes effect and
// arms the five-minute deadline.
TEST_F(OnlineStateTest, AStateBeforeTheLayoutIsReadyIsDropped) {
    ArmFiveMinutes();
    Create();
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_EQ(window_->OnlineState(), EGUI_UNK);
    EXPECT_FALSE(Bar().Online());
    EXPECT_EQ(window_->Deadline().timeout, 0u);
    EXPECT_EQ(EventsStartingWith("notifications online").size(), 0u);

    user::sendMessage(hwnd(), kMainViewLoadedMessage, 0, 0);
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_EQ(window_->OnlineState(), EGUI_ONLINE);
    EXPECT_EQ(window_->Deadline().timeout, 5 * kMinute);
}

// The content is told only on a change to ONLINE (1) or OFFLINE (0); a repeat of the same state
// and the CONNECTING and UNK states tell it nothing, while the bar's online flag follows ONLINE
// alone.
TEST_F(OnlineStateTest, OnlineShowsIpAndTellsTheContentOnlyOnlineAndOffline) {
    CreateReady();
    struct Case {
        EGuiOnlineState state;
        std::vector<std::string> told;
    } cases[] = {
        {EGUI_CONNECTING, {}},
        {EGUI_ONLINE, {"notifications online 1", "teaser online 1"}},
        {EGUI_ONLINE, {}},  // the same state again changes nothing
        {EGUI_OFFLINE, {"notifications online 0", "teaser online 0"}},
        {EGUI_UNK, {}},
    };
    for (const auto& c : cases) {
        fake::events().clear();
        window_->OnOnlineState(c.state);
        std::vector<std::string> told = EventsStartingWith("notifications online");
        for (const auto& event : EventsStartingWith("teaser online")) told.push_back(event);
        EXPECT_EQ(told, c.told) << c.state;
        EXPECT_EQ(window_->OnlineState(), c.state);
        EXPECT_EQ(Bar().Online(), c.state == EGUI_ONLINE);
    }
    // The last case left the state at EGUI_UNK, so the frame is offline until ONLINE sets its flag
    // and the extra status part shows "IP".
    EXPECT_FALSE(window_->Frame().Online());
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_TRUE(window_->Frame().Online());
    EXPECT_EQ(Part(StatusBar::kExtraPart), "IP");
}

TEST_F(OnlineStateTest, TheClockShowsTheTimeOfDayWhileNotOnline) {
    // 2026-12-13 13:45:07 UTC; the fixture's time zone is UTC.
    constexpr uint64_t kUnixSeconds = 1797169507;
    // The virtual clock starts at a file time, counted in 100-nanosecond ticks, hence the offset
    // plus seconds times 10000000.
    constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000;
    platform::clock::useVirtual(1000, kUnixEpochAsFileTime + kUnixSeconds * 10000000);
    CreateReady();
    // One second later the clock part shows the time of day one second on, and CONNECTING does not
    // switch it to a connection clock.
    user::runFor(kSecond);
    EXPECT_EQ(Part(StatusBar::kClockPart), "13:45:08");
    window_->OnOnlineState(EGUI_CONNECTING);
    user::runFor(kSecond);
    EXPECT_EQ(Part(StatusBar::kClockPart), "13:45:09");
}

// A second ONLINE keeps the running count (5 s, then 6 s), but CONNECTING in between restarts it,
// so one second after the new ONLINE it reads 00:00:01.
TEST_F(OnlineStateTest, OnlineTwiceKeepsTheClockConnectingInBetweenRestartsIt) {
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    user::runFor(5 * kSecond);
    EXPECT_EQ(Part(StatusBar::kClockPart), "00:00:05");

    window_->OnOnlineState(EGUI_ONLINE);
    user::runFor(kSecond);
    EXPECT_EQ(Part(StatusBar::kClockPart), "00:00:06");

    window_->OnOnlineState(EGUI_CONNECTING);
    user::runFor(kSecond);
    window_->OnOnlineState(EGUI_ONLINE);
    user::runFor(kSecond);
    EXPECT_EQ(Part(StatusBar::kClockPart), "00:00:01");
}

TEST_F(OnlineStateTest, TheClockCountsTheHoursFromZeroAgainAfterADay) {
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    // Advancing 24 h 62 min 3 s: the day is dropped and 62 minutes carry into one hour, giving
    // 01:02:03 at the next tick that runUntilIdle lets run.
    platform::clock::advance(24 * 60 * kMinute + 62 * kMinute + 3 * kSecond);
    user::runUntilIdle();
    EXPECT_EQ(Part(StatusBar::kClockPart), "01:02:03");
}

// With a five-minute deadline nothing happens at exactly 5:00; the tick at 5:01 sends the hang-up
// notify, the ticks at 5:02 and 5:03 send it again (3 in all), and going offline stops it.
TEST_F(OnlineStateTest, AutomaticHangUpAtTheFirstTickAfterTheTimeOutAndAtEveryTickAfter) {
    ArmFiveMinutes();
    NoTraffic();
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    user::runFor(5 * kMinute);  // the deadline itself has not passed yet
    EXPECT_EQ(HangUps(), 0u);
    user::runFor(kSecond);
    EXPECT_EQ(EventsStartingWith("notify 3 "), std::vector<std::string>{"notify 3 VT_EMPTY"});
    user::runFor(2 * kSecond);
    EXPECT_EQ(HangUps(), 3u);

    window_->OnOnlineState(EGUI_OFFLINE);
    user::runFor(10 * kSecond);
    EXPECT_EQ(HangUps(), 3u);
}

// For each case the settings are cleared and rebuilt, then OFFLINE followed by ONLINE rereads
// them; a missing switch, a switch of 0, a missing time-out or a time-out of 0 all leave the
// deadline unarmed for six minutes.
TEST_F(OnlineStateTest, AutomaticHangUpIsOffUnlessSwitchedOnWithATimeOut) {
    CreateReady();
    struct Case {
        const char* name;
        std::optional<int32_t> autoHangup;
        std::optional<int32_t> minutes;
    } cases[] = {
        {"never set", std::nullopt, 5},
        {"switched off", 0, 5},
        {"no time-out", 1, std::nullopt},
        {"time-out 0", 1, 0},
    };
    for (const auto& c : cases) {
        kernel_.settings.storeValues.clear();
        if (c.autoHangup)
            kernel_.settings.storeValues["AutoHangup"] = platform::Variant(*c.autoHangup);
        if (c.minutes)
            kernel_.settings.storeValues["AutoHangupTimeout"] = platform::Variant(*c.minutes);
        window_->OnOnlineState(EGUI_OFFLINE);
        fake::events().clear();
        window_->OnOnlineState(EGUI_ONLINE);
        EXPECT_FALSE(window_->Deadline().Armed()) << c.name;
        user::runFor(6 * kMinute);
        EXPECT_EQ(HangUps(), 0u) << c.name;
    }
}

// The deadline is compared over half the tick count's range (about 24.8 days): a longer or a
// negative time-out waits that long instead of hanging up at once or after a wrapped product.
TEST_F(OnlineStateTest, ATimeOutBeyondTheClocksRangeWaitsTheLongestDeadline) {
    NoTraffic();
    CreateReady();
    // 0x7FFFFFFF ms is half the 32-bit tick range; 35791 * 60000 = 2147460000 still fits, 35792 *
    // 60000 = 2147520000 does not and is clamped, and 71583 * 60000 = 4294980000 would wrap to
    // 12704 ms in 32 bits, hanging up within the minute, so it is clamped too.
    constexpr uint32_t kLongest = 0x7FFFFFFF;
    struct Case {
        int32_t minutes;
        uint32_t timeout;
    } cases[] = {{35791, 35791 * kMinute},
                 {35792, kLongest},
                 {71583, kLongest},
                 {-1, kLongest},
                 {INT32_MIN, kLongest}};
    for (const auto& c : cases) {
        kernel_.settings.storeValues["AutoHangup"] = platform::Variant(1);
        kernel_.settings.storeValues["AutoHangupTimeout"] = platform::Variant(c.minutes);
        // OFFLINE then ONLINE rearms the deadline from the value just stored, and clearing the
        // events leaves only this case's hang-ups to count.
        window_->OnOnlineState(EGUI_OFFLINE);
        fake::events().clear();
        window_->OnOnlineState(EGUI_ONLINE);
        EXPECT_EQ(window_->Deadline().timeout, c.timeout) << c.minutes;
        user::runFor(kMinute);
        EXPECT_EQ(HangUps(), 0u) << c.minutes;
    }
    // The longest deadline does pass.
    platform::clock::advance(kLongest - kMinute);
    user::runFor(2 * kSecond);
    EXPECT_GE(HangUps(), 1u);
}

// Online at 0:00, traffic at the tick near 2:01, checked at 6:01: without postponement the 5:00
// deadline has passed and a hang-up came, while with it the deadline moves to about 7:01 and only
// the check at 8:01 sees one.
TEST_F(OnlineStateTest, TrafficPostponesTheHangUpByTheWholeTimeOut) {
    ArmFiveMinutes();
    CreateReady();
    struct Case {
        const char* name;
        HRESULT result;
        uint32_t counters[4];
        bool postpones;
    } cases[] = {
        {"third counter", S_OK, {0, 0, 1, 0}, true},
        {"fourth counter", S_OK, {0, 0, 0, 7}, true},
        {"first two counters only", S_OK, {5, 5, 0, 0}, false},
        {"failed call", E_FAIL, {0, 0, 1, 1}, false},
    };
    for (const auto& c : cases) {
        window_->OnOnlineState(EGUI_OFFLINE);
        // The counters are zeroed before going online so the previous case's values are not taken
        // as traffic.
        NoTraffic();
        window_->OnOnlineState(EGUI_ONLINE);
        user::runFor(2 * kMinute);
        dialer_.trafficResult = c.result;
        std::copy(std::begin(c.counters), std::end(c.counters), dialer_.counters);
        user::runFor(kSecond);
        NoTraffic();
        fake::events().clear();
        // Without traffic the hang-up comes 3 minutes on; with it, 5 minutes after the traffic.
        user::runFor(4 * kMinute);
        EXPECT_EQ(HangUps() == 0, c.postpones) << c.name;
        user::runFor(2 * kMinute);
        EXPECT_GT(HangUps(), 0u) << c.name;
    }
}

// Restarting at 4:00 moves the deadline to 9:00, so nothing happens by 9:00 and the tick at 9:01
// hangs up once, while the connection clock keeps counting from the start.
TEST_F(OnlineStateTest, RestartingTheIdleDeadlinePostponesTheHangUp) {
    ArmFiveMinutes();
    NoTraffic();
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    user::runFor(4 * kMinute);
    window_->RestartIdleDeadline();
    user::runFor(5 * kMinute);
    EXPECT_EQ(HangUps(), 0u);
    EXPECT_EQ(Part(StatusBar::kClockPart), "00:09:00");  // the clock goes on
    user::runFor(kSecond);
    EXPECT_EQ(HangUps(), 1u);
}

// The icon that the status bar shows is made from `picture` where the mask lets it through.
void ExpectIconShows(HWND bar, UINT picture) {
    // Draws the bar's icon onto a canvas the size of the mask and compares every pixel the mask
    // leaves opaque with the colour bitmap; the count of compared pixels must be above zero so an
    // all-transparent mask cannot pass unchecked.
    auto icon =
        reinterpret_cast<HICON>(user::sendMessage(bar, SB_GETICON, StatusBar::kIconPart, 0));
    ASSERT_NE(icon, nullptr);
    auto mask = platform::resources::loadBitmap(ResourceModule(),
                                                static_cast<uint16_t>(IDB_CONNECTION_MASK));
    auto colour = platform::resources::loadBitmap(ResourceModule(), static_cast<uint16_t>(picture));
    ASSERT_TRUE(mask && colour);
    gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
    gdi::UniqueBitmap canvas(gdi::createCompatibleBitmap(nullptr, mask->width, mask->height));
    gdi::ScopedSelection selected(dc.get(), canvas.get());
    ASSERT_TRUE(gdi::drawIcon(dc.get(), 0, 0, icon));
    int compared = 0;
    for (int y = 0; y < mask->height; ++y) {
        for (int x = 0; x < mask->width; ++x) {
            // The alpha byte is masked off; a non-black mask pixel is transparent and skipped.
            if ((mask->at(x, y) & 0xFFFFFF) != 0) continue;  // transparent
            const uint32_t argb = colour->at(x, y);
            // The bitmap pixel is ARGB, so its red, green and blue bytes are rebuilt into a
            // COLORREF for getPixel.
            const COLORREF expected = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            ASSERT_EQ(gdi::getPixel(dc.get(), x, y), expected)
                << picture << " at " << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// 0x20001 & 0xFFFF is 1, the dial-up type, so the icon is idle while online without traffic,
// active at the tick after the fourth counter moves, and idle again at the next quiet tick.
TEST_F(OnlineStateTest, TheIconOfADialUpDeviceShowsActivityOnlyWithTraffic) {
    // Only the low 16 bits count.
    profile_.properties["i2AccessDeviceType"] = platform::Variant(0x20001);
    NoTraffic();
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_DIALUP_IDLE));
    ExpectIconShows(Bar().Window(), IDB_CONNECTION_DIALUP_IDLE);

    Traffic(0, 1);
    user::runFor(kSecond);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_DIALUP_ACTIVE));
    ExpectIconShows(Bar().Window(), IDB_CONNECTION_DIALUP_ACTIVE);

    NoTraffic();
    user::runFor(kSecond);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_DIALUP_IDLE));
}

// For any other device the icon is idle before going online, active while online whatever the
// traffic, and idle again once offline.
TEST_F(OnlineStateTest, TheIconOfAnyOtherDeviceIsActiveWheneverOnline) {
    profile_.properties["i2AccessDeviceType"] = platform::Variant(2);
    NoTraffic();
    CreateReady();
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_OTHER_IDLE));
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_OTHER_ACTIVE));
    ExpectIconShows(Bar().Window(), IDB_CONNECTION_OTHER_ACTIVE);
    user::runFor(kSecond);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_OTHER_ACTIVE));
    window_->OnOnlineState(EGUI_OFFLINE);
    EXPECT_EQ(Bar().IconPicture(), static_cast<UINT>(IDB_CONNECTION_OTHER_IDLE));
    ExpectIconShows(Bar().Window(), IDB_CONNECTION_OTHER_IDLE);
}

// The kernel's tooltip replaces the profile name on Refresh; setting it empty takes effect at
// once, and the next Refresh brings the profile name back in place of the empty text.
TEST_F(OnlineStateTest, AnEmptyAccessProfileToolTipBringsBackTheProfileName) {
    profile_.profileName = "Standard";
    CreateReady();
    window_->OnOnlineState(EGUI_ONLINE);
    EXPECT_EQ(Tooltip(StatusBar::kAccessProfilePart), "Standard");

    Bar().SetPartTooltip(StatusBar::kAccessProfilePart, "vom Kernel");
    Bar().Refresh();
    EXPECT_EQ(Tooltip(StatusBar::kAccessProfilePart), "vom Kernel");

    Bar().SetPartTooltip(StatusBar::kAccessProfilePart, "");
    EXPECT_EQ(Tooltip(StatusBar::kAccessProfilePart), "");
    Bar().Refresh();
    EXPECT_EQ(Tooltip(StatusBar::kAccessProfilePart), "Standard");
}

}  // namespace
