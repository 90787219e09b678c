// The kernel's setup commands, and what its host objects then answer the component.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "host/kernel.h"
#include "host/script_runner.h"
#include "host/transcript.h"
#include "platform/strings/bstr.h"
#include "platform/system/roots.h"

namespace {

namespace fs = std::filesystem;
using platform::Bstr;

// Fixture that gives each test a fresh root directory and sends transcript output to a temporary
// file, so the setup commands neither write to standard output nor leave files behind.
class KernelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. remove_all clears
        // what an earlier run with the same id left behind, and only then is the directory created
        // again.
        root_ = fs::temp_directory_path() / ("dashport-host-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The root is set before any script runs, so every setting the kernel writes lands under
        // this directory.
        platform::setRoot(root_);
        log_ = std::tmpfile();
        transcript().SetOutput(log_);
    }
    // Output goes back to stdout before the file is closed, so the transcript is never left
    // holding a closed FILE pointer.
    void TearDown() override {
        transcript().SetOutput(stdout);
        std::fclose(log_);
        fs::remove_all(root_);
    }
    // A nonzero status, such as 2 for a malformed line, stops the test at once and prints the
    // script that caused it.
    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(RunScript(kernel_, in, "setup"), 0) << script;
    }
    // Calls one of the profile object's BSTR getters through the member pointer, checks its
    // HRESULT against expected, and returns the text as UTF-8. When the getter fails, the Bstr
    // stays unset and the result is "".
    std::string profileText(HRESULT (IAccessModeProfile::*read)(BSTR*), HRESULT expected = S_OK) {
        Bstr name;
        EXPECT_EQ((kernel_.profileObject.get()->*read)(name.out()), expected);
        return name.utf8();
    }
    // Asks the settings object for IKernelSettings. If the query fails, the expectation fails and
    // the returned pointer is empty.
    platform::ComPtr<IKernelSettings> settings() {
        platform::ComPtr<IKernelSettings> found;
        EXPECT_EQ(kernel_.settingsObject.query(IID_IKernelSettings, found), S_OK);
        return found;
    }

    fs::path root_;
    std::FILE* log_ = nullptr;
    Kernel kernel_;
};

// The list "Zuhause|Mobil||Büro" enumerates as three names, so the empty entry between the doubled
// bar is dropped. Selection compares exactly: "büro" fails and Mobil stays current, while "Büro"
// is selected.
TEST_F(KernelSetup, ProfilesEnumerateInOrderAndSelectOnlyAnExactName) {
    run("profiles \"Zuhause|Mobil||Büro\"\ncurrent-profile Mobil\n");
    IAccessModeProfile& profile = *kernel_.profileObject;
    EXPECT_EQ(profileText(&IAccessModeProfile::CurrentProfileName), "Mobil");
    EXPECT_EQ(profileText(&IAccessModeProfile::ProfileName), "Mobil");
    for (int round = 0; round < 2; ++round) {  // a new enumeration starts from the first again
        EXPECT_EQ(profile.StartEnumeration(), S_OK);
        EXPECT_EQ(profileText(&IAccessModeProfile::FirstProfileName), "Zuhause");
        EXPECT_EQ(profileText(&IAccessModeProfile::NextProfileName), "Mobil");
        EXPECT_EQ(profileText(&IAccessModeProfile::NextProfileName), "Büro");
        // Once the last name is passed, NextProfileName answers E_FAIL with an empty name rather
        // than wrapping around.
        EXPECT_EQ(profileText(&IAccessModeProfile::NextProfileName, E_FAIL), "");
    }

    EXPECT_EQ(profile.SelectProfile(Bstr(std::string_view("büro")).get()), E_FAIL);
    EXPECT_EQ(profileText(&IAccessModeProfile::CurrentProfileName), "Mobil");
    EXPECT_EQ(profile.SelectProfile(Bstr(std::string_view("Büro")).get()), S_OK);
    EXPECT_EQ(profileText(&IAccessModeProfile::CurrentProfileName), "Büro");
    EXPECT_EQ(profileText(&IAccessModeProfile::ProfileName), "Büro");

    // An empty list leaves nothing to enumerate, so even FirstProfileName fails.
    run("profiles ''\n");
    EXPECT_EQ(profile.StartEnumeration(), S_OK);
    EXPECT_EQ(profileText(&IAccessModeProfile::FirstProfileName, E_FAIL), "");
}

// A value that fits in a 16-bit short is stored as VT_I2, negatives included. 0x10001 is 65537,
// which is above 32767, so it becomes VT_I4.
TEST_F(KernelSetup, DeviceTypeIsAShortUnlessItNeedsMore) {
    const struct {
        const char* script;
        const char* value;
    } cases[] = {
        {"device-type 1\n", "VT_I2 1"},
        {"device-type -2\n", "VT_I2 -2"},
        {"device-type 0x10001\n", "VT_I4 65537"},
    };
    // All cases share one kernel. Each device-type command replaces the value the previous case
    // set.
    for (const auto& c : cases) {
        run(c.script);
        platform::Variant value;
        EXPECT_EQ(kernel_.profileObject->ReadProperty(
                      Bstr(std::string_view("i2AccessDeviceType")).get(), value.out()),
                  S_OK);
        EXPECT_EQ(platform::describeVariant(value.get()), c.value) << c.script;
    }
}

// The first case runs no command and shows the default list "Standard". Later lists come back
// exactly as written, with leading, trailing and doubled separators and the empty list kept, so
// the value is never split or cleaned up.
TEST_F(KernelSetup, TheUserListIsHandedOutAsGiven) {
    const struct {
        const char* script;
        const char* list;
    } cases[] = {
        {"", "Standard"},
        {"users \"Anna|Ben\"\n", "Anna|Ben"},
        {"users '|Anna||Ben|'\n", "|Anna||Ben|"},
        {"users ''\n", ""},
    };
    for (const auto& c : cases) {
        run(c.script);
        platform::Variant list;
        EXPECT_EQ(settings()->UserList(kernel_.users.CurrentUserKey(), list.out()), S_OK);
        EXPECT_EQ(platform::describeVariant(list.get()), std::string("VT_BSTR \"") + c.list + "\"");
    }
    // Values still have a user to belong to.
    EXPECT_EQ(kernel_.users.CurrentUser(), "Standard");
}

// traffic sets four unsigned 32-bit counters, which come back in the order given. 0x30 is read as
// hexadecimal, and 4294967295, the largest 32-bit value, arrives as 0xFFFFFFFF without being
// truncated or changing sign.
TEST_F(KernelSetup, DevicesTrafficQueryAndAutomaticDialerStates) {
    run("devices 'Modem|ISDN'\ntraffic 1 2 0x30 4294967295\nquery-state 0\n"
        "autodialer-state 0x40307\n");
    Bstr devices;
    EXPECT_EQ(settings()->DeviceText(devices.out()), S_OK);
    EXPECT_EQ(devices.utf8(), "Modem|ISDN");
    uint32_t counters[4] = {};
    EXPECT_EQ(kernel_.dialerObject->TrafficCounters(&counters[0], &counters[1], &counters[2],
                                                    &counters[3]),
              S_OK);
    EXPECT_EQ(std::vector<uint32_t>(counters, counters + 4),
              (std::vector<uint32_t>{1, 2, 0x30, 0xFFFFFFFF}));
    // query-state 0 reads back as 0. The autodialer value 0x40307 maps to kAutoDialerOff.
    EXPECT_EQ(kernel_.kernelObject->QueryState(), 0);
    EXPECT_EQ(kernel_.autoDialerObject->State(), kAutoDialerOff);

    run("autodialer-state 80040305\nquery-state 1\n");  // hexadecimal without its prefix too
    // 80040305 is read as hexadecimal even without a prefix and maps to kAutoDialerFailed. A later
    // query-state replaces the earlier one.
    EXPECT_EQ(kernel_.autoDialerObject->State(), kAutoDialerFailed);
    EXPECT_EQ(kernel_.kernelObject->QueryState(), 1);
}

}  // namespace
