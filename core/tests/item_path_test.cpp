/*
 * Checks the string parsers on their own. ParseItemPath splits a dotted path into root, area and
 * one field, and rejects what its table does not hold; ParseItemAttribute maps attribute names
 * case-sensitively. NormalizeCommandKey reduces a menu caption to a lookup key.
 */
#include <gtest/gtest.h>

#include "core/command_key.h"
#include "core/item_path.h"

namespace {

TEST(ItemPath, ParsesEachArea) {
    UiItem item;
    ASSERT_TRUE(ParseItemPath("pilot.statusbar.multiChan", item));
    EXPECT_EQ(item.root, ItemRoot::Pilot);
    EXPECT_EQ(item.area, ItemArea::StatusBar);
    EXPECT_EQ(item.statusField, StatusField::MultiChannel);

    ASSERT_TRUE(ParseItemPath("dashport.menu.Internet-Hilfe", item));
    EXPECT_EQ(item.area, ItemArea::Menu);
    EXPECT_EQ(item.menuEntry, "Internet-Hilfe");
    // A menu path leaves statusField at None even though the previous parse into the same item had
    // set it.
    EXPECT_EQ(item.statusField, StatusField::None);

    // Leading, doubled and trailing dots are tolerated; this still parses to the notifier area
    // with the entry "news".
    ASSERT_TRUE(ParseItemPath("..dashport...notifier..news..", item));
    EXPECT_EQ(item.area, ItemArea::Notifier);
    EXPECT_EQ(item.notification, "news");
}

TEST(ItemPath, RejectsWhatIsNotInItsTable) {
    UiItem item;
    // Refused are: too few segments, an extra segment, an unknown root, a wrong-case area and
    // unknown status field names.
    for (const char* path : {"", "dashport", "dashport.statusbar", "dashport.statusbar.Clock",
                             "dashport.menu.a.b", "kernel.menu.a", "dashport.Menu.a",
                             "dashport.statusbar.time"})
        EXPECT_FALSE(ParseItemPath(path, item)) << path;
}

TEST(ItemPath, AttributesAreCaseSensitive) {
    EXPECT_EQ(ParseItemAttribute("text"), ItemAttribute::Text);
    EXPECT_EQ(ParseItemAttribute("uncheck"), ItemAttribute::Uncheck);
    EXPECT_EQ(ParseItemAttribute("channels"), ItemAttribute::Channels);
    EXPECT_EQ(ParseItemAttribute("Text"), ItemAttribute::Unknown);
    EXPECT_EQ(ParseItemAttribute(""), ItemAttribute::Unknown);
}

TEST(CommandKey, DropsSeparatorsAndStopsAtCaretOrTab) {
    // The caption is lower-cased, with '&', '-', '.' and blanks dropped and everything from '^' on
    // ignored; a tab ends the key the same way.
    EXPECT_EQ(NormalizeCommandKey("&Internet-Zugang . Hilfe^Strg+I"), "internetzuganghilfe");
    EXPECT_EQ(NormalizeCommandKey("E-Mail\tCtrl+M"), "email");
    EXPECT_EQ(NormalizeCommandKey("ÜBER Tamsuite"), "übertamsuite");
    EXPECT_EQ(NormalizeCommandKey("^"), "");
}

}  // namespace
