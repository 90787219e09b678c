// Texts that travel in message parameters.

#include "platform/user/message_text.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::user;

// Each makeMessageText call gives a new nonzero value even for equal text; takeMessageText hands
// the text back once, then forgets it, and refuses any value it never made, so a stray pointer or
// plain number is never read as text.
TEST(MessageText, IsTakenOnceAndOnlyWhenMadeHere) {
    const uintptr_t first = makeMessageText("Internet");
    const uintptr_t second = makeMessageText("Internet");
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(isMessageText(first));

    auto taken = takeMessageText(first);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, "Internet");
    EXPECT_FALSE(isMessageText(first));
    EXPECT_FALSE(takeMessageText(first));

    std::string unrelated = "not made here";
    EXPECT_FALSE(takeMessageText(reinterpret_cast<uintptr_t>(&unrelated)));
    EXPECT_FALSE(takeMessageText(0));
    EXPECT_FALSE(takeMessageText(65568));
    EXPECT_EQ(*takeMessageText(second), "Internet");
}

}  // namespace
