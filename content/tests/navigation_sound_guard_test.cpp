// The navigation sounds in the user's registry: moved aside while the view frame lives, back
// afterwards, also after a run that ended before it could put them back.

#include "content/navigation_sound_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry/registry.h"
#include "platform/system/roots.h"

namespace {

namespace registry = platform::registry;

const std::string kActivating = "AppEvents\\Schemes\\Apps\\Explorer\\ActivatingDocument";
const std::string kNavigating = "AppEvents\\Schemes\\Apps\\Explorer\\Navigating";

class SoundGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("dashport-sounds-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        platform::setRoot(root_);
    }
    void TearDown() override {
        platform::setRoot({});
        std::filesystem::remove_all(root_);
    }
    static void Set(const std::string& key, const std::string& sound) {
        registry::Key opened;
        ASSERT_EQ(registry::createKey(registry::Root::CurrentUser, key, opened),
                  registry::Status::Ok);
        ASSERT_EQ(registry::setValue(opened, "", registry::Value::string(sound)),
                  registry::Status::Ok);
    }
    // The sound of a sub-key; "-" when the key is missing.
    static std::string Get(const std::string& key) {
        registry::Key opened;
        if (registry::openKey(registry::Root::CurrentUser, key, opened) != registry::Status::Ok)
            return "-";
        return registry::readString(registry::Root::CurrentUser, key, "").value_or("");
    }

    std::filesystem::path root_;
};

TEST_F(SoundGuardTest, SilencesBothSoundsAndBringsThemBack) {
    Set(kActivating + "\\.Current", "activate.wav");
    Set(kNavigating + "\\.Current", "click.wav");
    NavigationSoundGuard guard;
    guard.Start();
    EXPECT_EQ(Get(kActivating + "\\.Current"), "-");
    EXPECT_EQ(Get(kNavigating + "\\.Current"), "-");
    EXPECT_EQ(Get(kActivating + "\\.Saved"), "activate.wav");
    EXPECT_EQ(Get(kNavigating + "\\.Saved"), "click.wav");
    guard.Stop();
    EXPECT_EQ(Get(kActivating + "\\.Current"), "activate.wav");
    EXPECT_EQ(Get(kNavigating + "\\.Current"), "click.wav");
    EXPECT_EQ(Get(kNavigating + "\\.Saved"), "click.wav");
    // The value is written as a text with its terminating zero.
    registry::Key key;
    ASSERT_EQ(registry::openKey(registry::Root::CurrentUser, kNavigating + "\\.Current", key),
              registry::Status::Ok);
    registry::Value value;
    ASSERT_EQ(registry::queryValue(key, "", value), registry::Status::Ok);
    EXPECT_EQ(value, registry::Value::string("click.wav"));
}

TEST_F(SoundGuardTest, AfterAnInterruptedRunTheOlderSavedSoundComesBack) {
    // The earlier run moved the sound aside and ended before it could restore it.
    Set(kNavigating + "\\.Saved", "click.wav");
    NavigationSoundGuard guard;
    guard.Start();
    EXPECT_EQ(guard.Saved()[1], "");
    EXPECT_EQ(Get(kNavigating + "\\.Saved"), "click.wav");
    guard.Stop();
    EXPECT_EQ(Get(kNavigating + "\\.Current"), "click.wav");
    // A key that was never set stays untouched.
    EXPECT_EQ(Get(kActivating + "\\.Current"), "-");
    EXPECT_EQ(Get(kActivating + "\\.Saved"), "-");
}

}  // namespace
