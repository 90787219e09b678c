/*
 * Tests for named events. A name exists only while the event that created it is held. Opening the
 * name, or creating it again, gives a valid event that is not the creator. Closing, moving from or
 * reassigning the creator is what removes the name. The tests also fix the name length limit,
 * which names are refused, and that an event is seen only under the root it was created with.
 */
#include "platform/system/named_event.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/system/roots.h"

namespace platform::system {
namespace {

// A name no other test run uses at the same time.
std::string uniqueName() {
    // The process id keeps runs that happen at the same time apart, and the test name keeps the
    // tests of one run apart; it must be called inside a test, where current_test_info is set.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("dashport-test-") + std::to_string(getpid()) + "-" + test->name();
}

TEST(NamedEvent, ExistsWhileHeldByItsCreator) {
    const std::string name = uniqueName();
    EXPECT_FALSE(namedEventExists(name));
    {
        // Leaving this block destroys the creator, and the check after the block expects that to
        // remove the name.
        NamedEvent event = NamedEvent::create(name);
        ASSERT_TRUE(event.isValid());
        EXPECT_TRUE(event.isCreator());
        EXPECT_TRUE(namedEventExists(name));
    }
    EXPECT_FALSE(namedEventExists(name));
}

TEST(NamedEvent, OnlyTheCreatorRemovesTheName) {
    const std::string name = uniqueName();
    EXPECT_FALSE(NamedEvent::open(name).isValid());

    NamedEvent creator = NamedEvent::create(name);
    ASSERT_TRUE(creator.isCreator());
    NamedEvent opened = NamedEvent::open(name);
    // Creating an existing name still gives a valid event, but not the creator, so closing it
    // leaves the name in place.
    NamedEvent createdAgain = NamedEvent::create(name);
    ASSERT_TRUE(opened.isValid());
    ASSERT_TRUE(createdAgain.isValid());
    EXPECT_FALSE(opened.isCreator());
    EXPECT_FALSE(createdAgain.isCreator());
    opened.close();
    createdAgain.close();
    EXPECT_TRUE(namedEventExists(name));

    // Moving passes the creator role on: the moved-from event becomes invalid, and the name lasts
    // until the new holder is reset by assigning an empty event.
    NamedEvent moved = std::move(creator);
    EXPECT_FALSE(creator.isValid());
    EXPECT_TRUE(namedEventExists(name));
    moved = NamedEvent();
    EXPECT_FALSE(namedEventExists(name));
}

TEST(NamedEvent, LongestNameIsAccepted) {
    const std::string name = uniqueName() + std::string(NAME_MAX, 'x');
    // A name of NAME_MAX - 4 characters is accepted; the next test shows that NAME_MAX - 3 is
    // refused.
    const std::string longest = name.substr(0, NAME_MAX - 4);
    NamedEvent event = NamedEvent::create(longest);
    EXPECT_TRUE(event.isValid());
    EXPECT_TRUE(namedEventExists(longest));
}

TEST(NamedEvent, RefusesBadNames) {
    const std::string tooLong(NAME_MAX - 3, 'x');
    // Names that are empty, hold a slash anywhere, are one over the limit, hold an embedded NUL or
    // are very long are refused by create and open alike, and none is reported as existing.
    const std::string names[] = {
        "", "a/b", "/lead", "trail/", tooLong, std::string("nul\0x", 5), std::string(1000, 'y')};
    for (const std::string& name : names) {
        EXPECT_FALSE(namedEventExists(name)) << name;
        NamedEvent event = NamedEvent::create(name);
        EXPECT_FALSE(event.isValid()) << name;
        EXPECT_FALSE(NamedEvent::open(name).isValid()) << name;
    }
}

// A test's events are its root's own: neither the installed suite nor another root meets them.
TEST(NamedEvent, BelongsToTheRootItWasCreatedUnder) {
    const std::string name = uniqueName();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dashport-event-root-" + name);
    const std::filesystem::path otherRoot = root.string() + "-other";
    // The current root decides where the event lives: another root and the default root do not see
    // it, while the same root written with a trailing slash does.
    platform::setRoot(root);
    NamedEvent event = NamedEvent::create(name);
    ASSERT_TRUE(event.isCreator());
    EXPECT_TRUE(namedEventExists(name));
    platform::setRoot(otherRoot);
    EXPECT_FALSE(namedEventExists(name));
    platform::setRoot({});
    EXPECT_FALSE(namedEventExists(name));
    platform::setRoot(root.string() + "/");  // the same root, written differently
    EXPECT_TRUE(namedEventExists(name));
    event.close();
    EXPECT_FALSE(namedEventExists(name));
    // Returns to the default root so later tests start from it.
    platform::setRoot({});
}

}  // namespace
}  // namespace platform::system
