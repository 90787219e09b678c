/*
 * Tests DropDownList, a popup list that opens against a button and posts the chosen entry to a
 * commands window. It opens above or below the button, with a 12-pixel grey gap on the button's
 * side. Hovering highlights an entry, and a release picks it, posts it and closes the list.
 * Entries starting with "_" are headings and "__" is a separator: neither can be highlighted. The
 * list closes by a timer only after it is told the pointer left the button.
 */
#include "skin/drop_down_list.h"

#include <gtest/gtest.h>

#include "platform/user/controls/button.h"
#include "platform/user/message_text.h"
#include "platform/user/messaging.h"
#include "skin/palette.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace user = platform::user;
using testing::hostLog;

class DropDownListTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        parent_ = Host(600, 400);
        commands_ = Host(10, 10);
        // The button spans 100, 200 to 180, 230 in parent_'s client area. The placement checks are
        // derived from these numbers.
        button_ = Control(parent_, WC_BUTTON, "b", 0, {100, 200, 180, 230}, 1);
    }
    RECT Client(const DropDownList& list) const {
        RECT client{};
        user::getClientRect(list.Window(), &client);
        return client;
    }
    // The centre of an entry in the list window's client area. Entries stack from ListRect().top,
    // EntryHeight() each.
    POINT EntryCentre(const DropDownList& list, int index) const {
        const RECT r = list.ListRect();
        return {(r.left + r.right) / 2,
                r.top + index * list.EntryHeight() + list.EntryHeight() / 2};
    }
    HWND parent_ = nullptr;
    HWND commands_ = nullptr;
    HWND button_ = nullptr;
};

TEST_F(DropDownListTest, OpensAboveOrBelowItsButton) {
    struct Case {
        bool upwards;
    };
    for (Case c : {Case{true}, Case{false}}) {
        DropDownList list;
        ASSERT_TRUE(list.Open(button_, parent_, commands_, {"Eins", "Zwei", "Drei"}, c.upwards));
        const int h = list.EntryHeight();
        const RECT client = Client(list);
        // Either way, the list window is three entries high plus the 12-pixel gap.
        EXPECT_EQ(client.bottom, 3 * h + 12);
        if (c.upwards) {
            EXPECT_EQ(list.ListRect().top, 0);
            EXPECT_EQ(list.ListRect().bottom, client.bottom - 12);
            // "Arial" 12 gives entries of 15 pixels: three of them and the gap make 57.
            EXPECT_EQ(h, 15);
            EXPECT_EQ(client.bottom, 57);
        } else {
            EXPECT_EQ(list.ListRect().top, 12);
            EXPECT_EQ(list.ListRect().bottom, client.bottom);
        }
        RECT place{};
        user::getWindowRect(list.Window(), &place);
        EXPECT_EQ(place.left - 100, 100 + 2);
        // Opening upwards, the top is the button's top 200 minus the list's 3h + 12 and 20 more.
        // Opening downwards, the top is the button's bottom 230 minus 20. Either way, the list
        // starts 2 pixels right of the button's left edge.
        EXPECT_EQ(place.top - 100, c.upwards ? 200 - 3 * h - 32 : 200 + 30 - 20);
        EXPECT_EQ(user::getParent(list.Window()), parent_);
        // The gap is grey, the entries white.
        const POINT gap{5, c.upwards ? client.bottom - 3 : 3};
        EXPECT_EQ(Pixel(list.Window(), gap.x, gap.y), kDropDownGap);
        EXPECT_EQ(Pixel(list.Window(), list.ListRect().right - 2, list.ListRect().top + 1), kWhite);
    }
}

TEST_F(DropDownListTest, HoverHighlightsAndAReleasePicksAndCloses) {
    DropDownList list;
    // "_Kopf" at index 1 is a heading.
    ASSERT_TRUE(list.Open(button_, parent_, commands_, {"Eins", "_Kopf", "Zwei"}, false));
    const POINT second = EntryCentre(list, 2);
    headless::mouseMove(list.Window(), second);
    user::runUntilIdle();
    EXPECT_EQ(list.Highlighted(), 2);
    EXPECT_EQ(Pixel(list.Window(), list.ListRect().left + 3, second.y), kHighlight);
    // A heading is never highlighted: the highlight stays where it was.
    headless::mouseMove(list.Window(), EntryCentre(list, 1));
    user::runUntilIdle();
    EXPECT_EQ(list.Highlighted(), 2);
    headless::click(list.Window(), second);
    user::runUntilIdle();
    // After a pick the list has closed, and Window() is null.
    EXPECT_EQ(list.Window(), nullptr);
    ASSERT_EQ(hostLog().commands.size(), 1u);
    EXPECT_EQ(hostLog().commands[0].hwnd, commands_);
    // The posted wParam is 100 plus the entry's index, and the text is the entry without change.
    EXPECT_EQ(hostLog().commands[0].wParam, 102u);
    auto text = user::takeMessageText(static_cast<uintptr_t>(hostLog().commands[0].lParam));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Zwei");
}

TEST_F(DropDownListTest, ASeparatorAloneShowsNoHighlightAndPostsNothing) {
    DropDownList list;
    // A list whose only entry is a separator.
    ASSERT_TRUE(list.Open(button_, parent_, commands_, {"__"}, true));
    const POINT only = EntryCentre(list, 0);
    headless::mouseMove(list.Window(), only);
    user::runUntilIdle();
    EXPECT_EQ(list.Highlighted(), -1);
    // The line runs 8 pixels in from either side at the entry's middle.
    const int middle = list.ListRect().top + list.EntryHeight() / 2;
    EXPECT_EQ(Pixel(list.Window(), 8, middle), kBlack);
    EXPECT_EQ(Pixel(list.Window(), 7, middle), kWhite);
    headless::click(list.Window(), only);
    user::runUntilIdle();
    EXPECT_TRUE(hostLog().commands.empty());
    // Clicking a separator neither posts a command nor closes the list.
    EXPECT_NE(list.Window(), nullptr);
}

TEST_F(DropDownListTest, ClosesByItselfOnlyWhenThePointerIsGone) {
    DropDownList list;
    ASSERT_TRUE(list.Open(button_, parent_, commands_, {"Eins"}, false));
    headless::mouseMove(parent_, {10, 10});
    user::runFor(300);
    // The timer cannot close the list before PointerLeftButton is called, whatever the pointer
    // does.
    EXPECT_NE(list.Window(), nullptr);  // still on the button, as far as the list knows
    list.PointerLeftButton();
    headless::mouseMove(list.Window(), EntryCentre(list, 0));
    user::runFor(300);
    EXPECT_NE(list.Window(), nullptr);  // on the list
    // With the pointer off both the button and the list, one kClosePeriod is enough to close the
    // list without posting anything.
    headless::mouseMove(parent_, {10, 10});
    user::runFor(DropDownList::kClosePeriod);
    EXPECT_EQ(list.Window(), nullptr);
    EXPECT_TRUE(hostLog().commands.empty());
}

}  // namespace
}  // namespace skin
