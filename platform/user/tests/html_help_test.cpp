/*
 * Checks htmlToText, which turns a page into plain text and a title, and htmlHelp, which shows the
 * pages of a help folder in one viewer window. The fixture makes a unique temporary folder holding
 * a directory named like a help file with three pages, plus a shown owner window. A location is
 * the folder alone, or the folder followed by '::/' and a page name. Viewers opened through open
 * are destroyed before the window fixture tears down, and the shown text is read from the viewer's
 * kHelpTextId child.
 */
#include "platform/user/controls/html_help.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/display/headless.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"
#include "platform/user/tests/window_fixture.h"
#include "platform/user/window_pos.h"

namespace platform::user::testing {
namespace {

namespace fs = std::filesystem;

TEST(HtmlToTextTest, PagesBecomeReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // These cases expect the following: runs of whitespace collapse to one space and the ends are
    // trimmed. Tags vanish even when a quoted attribute holds '>'. Named and numeric entities
    // decode to UTF-8, while unknown, zero, surrogate and malformed ones stay as written, and a
    // '<' that starts no tag is literal. Paragraphs and headings are split by a blank line; br,
    // list items and divs by one newline; table cells by a space. Script, style, comments,
    // doctype, an unclosed tag's rest and the title are dropped.
    const Case cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"  a \n\t b  \r\n", "a b"},
        {"a<b>bold</b> <i class=\"x\">it</i>", "abold it"},
        {"<a href=\"x>y\" title='p>q'>link</a>", "link"},
        {"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#X43;", "&<>\"'ABC"},
        {"caf&#233; &#x20AC;", "caf\u00E9 \u20AC"},
        {"a&nbsp;b", "a\u00A0b"},
        {"&bogus; & x &#0; &#xD800; &#12x;", "&bogus; & x &#0; &#xD800; &#12x;"},
        {"1<2 and a < b", "1<2 and a < b"},
        {"<p>one</p><p>two</p>", "one\n\ntwo"},
        {"<h1>Title</h1>body<h6>end</h6>", "Title\n\nbody\n\nend"},
        {"a<br>b<br/><br>c", "a\nb\n\nc"},
        {"<ul><li>x</li> <li>y</li></ul><div>z</div>", "x\ny\nz"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>", "a b\nc"},
        {"<p>  lead and trail  </p>  ", "lead and trail"},
        {"a<script>if (x<y) document.write('<p>');</script>b<STYLE>p{}</STYLE>c", "abc"},
        {"a<script>never closed <p>x", "a"},
        {"a<!-- <p>hidden</p> -->b<!DOCTYPE html>c", "abc"},
        {"a<unclosed tag", "a"},
        {"<title>Head</title><p>Body</p>", "Body"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(htmlToText(c.html).text, c.text) << c.html;
    }
}

TEST(HtmlToTextTest, TheTitleIsTheFirstTitleWithEntitiesAndSpacesTidied) {
    // Only the first title counts, even in mixed case; its entity is decoded and its spaces are
    // collapsed and trimmed. Neither title reaches the text.
    const HtmlText page = htmlToText(
        "<html><head><TITLE>\n  Setup &amp;  Help </TITLE></head>"
        "<body><title>Second</title><p>Hi</p></body></html>");
    EXPECT_EQ(page.title, "Setup & Help");
    EXPECT_EQ(page.text, "Hi");  // titles are the caption, not the page
    EXPECT_EQ(htmlToText("<p>no title</p>").title, "");
}

class HtmlHelpTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // mkdtemp replaces the X's in place, giving a folder that no other run shares.
        std::string pattern = (fs::temp_directory_path() / "html-help-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The help file is a directory; a plain file with the same kind of name opens no viewer,
        // as NoViewerForAMissingFolderABadLocationOrCommand expects.
        help_ = (root_ / "Dashport.chm").string();
        fs::create_directory(help_);
        write("index.htm", "<title>Dashport Help</title><h1>Contents</h1><p>Start here.</p>");
        write("connect.htm", "<title>Connecting</title><p>Press &quot;Connect&quot;.</p>");
        write("untitled.htm", "<p>No title here.</p>");
        owner_ = topLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
        runUntilIdle();
    }
    void TearDown() override {
        for (HWND viewer : viewers_) {
            if (isWindow(viewer)) destroyWindow(viewer);
        }
        WindowTest::TearDown();
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(root_, error);
    }

    void write(const std::string& name, const std::string& html) const {
        // The temporary stream is flushed and closed at the end of the statement, before any
        // viewer reads the page.
        std::ofstream(fs::path(help_) / name) << html;
    }
    HWND open(const std::string& location, UINT command, HWND owner = nullptr) {
        // Non-null viewers are kept so that TearDown can destroy them.
        HWND viewer = htmlHelp(owner, location, command, 0);
        if (viewer != nullptr) viewers_.push_back(viewer);
        return viewer;
    }
    static std::string shownText(HWND viewer) {
        return windowText(getDlgItem(viewer, kHelpTextId));
    }
    // The raster's rows of the caption bar, as drawn.
    static std::string captionPixels(HWND viewer) {
        cairo_surface_t* raster = windowRaster(viewer);
        if (raster == nullptr) return {};
        // The flush puts cairo's pending drawing into the memory that is read below.
        cairo_surface_flush(raster);
        const int stride = cairo_image_surface_get_stride(raster);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(raster));
        // Skips the top kSizingFrame rows of frame and copies kCaption whole rows of stride bytes
        // each, so a redraw anywhere across the caption bar changes the string.
        return std::string(data + stride * metrics::kSizingFrame, stride * metrics::kCaption);
    }

    fs::path root_;
    std::string help_;
    HWND owner_ = nullptr;
    std::vector<HWND> viewers_;
};

TEST_F(HtmlHelpTest, ContentsOpenAShownViewerWithThePageAsText) {
    // Opening with an owner shows and activates the viewer, owned by that window and captioned by
    // the page's title.
    HWND viewer = open(help_, HH_DISPLAY_TOC, owner_);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(className(viewer), kHelpViewerClassName);
    EXPECT_TRUE(isWindowVisible(viewer));
    EXPECT_EQ(getActiveWindow(), viewer);
    EXPECT_EQ(getWindow(viewer, GW_OWNER), owner_);
    EXPECT_EQ(windowText(viewer), "Dashport Help");
    EXPECT_EQ(shownText(viewer), "Contents\n\nStart here.");

    // The text is drawn in the window's colours: some pixels of the first line are dark.
    runUntilIdle();
    HWND text = getDlgItem(viewer, kHelpTextId);
    const COLORREF background = sysColor(COLOR_WINDOW);
    // Pixel (2, 2) of the viewer is window-coloured, and at least one pixel in the text child's
    // top-left 80 by 12 differs from it, showing that text was drawn.
    EXPECT_EQ(display::headless::pixel(viewer, 2, 2), background);
    int inked = 0;
    for (int x = 0; x < 80; ++x) {
        for (int y = 0; y < 12; ++y) inked += display::headless::pixel(text, x, y) != background;
    }
    EXPECT_GT(inked, 0);
}

TEST_F(HtmlHelpTest, ATopicOpensItsPageCaptionedByTitleOrFileName) {
    // Without an owner the viewer has none. A later call reuses it, and a page without a title is
    // captioned with its file name.
    HWND viewer = open(help_ + "::/connect.htm", HH_DISPLAY_TOPIC);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(getWindow(viewer, GW_OWNER), nullptr);
    EXPECT_EQ(windowText(viewer), "Connecting");
    EXPECT_EQ(shownText(viewer), "Press \"Connect\".");

    EXPECT_EQ(open(help_ + "::/untitled.htm", HH_DISPLAY_TOPIC), viewer);
    EXPECT_EQ(windowText(viewer), "untitled.htm");
    EXPECT_EQ(shownText(viewer), "No title here.");

    // With HH_DISPLAY_TOC a topic is shown as well; without a topic the contents are.
    EXPECT_EQ(open(help_ + "::/connect.htm", HH_DISPLAY_TOC), viewer);
    EXPECT_EQ(windowText(viewer), "Connecting");
    // The folder alone with HH_DISPLAY_TOPIC shows the contents page, captioned by its title.
    EXPECT_EQ(open(help_, HH_DISPLAY_TOPIC), viewer);
    EXPECT_EQ(windowText(viewer), "Dashport Help");
}

TEST_F(HtmlHelpTest, AMissingPageInAnExistingFolderOpensTheViewerSayingSo) {
    // A page missing from an existing folder still opens the viewer, captioned by the file name,
    // with a not-found message in place of the text.
    HWND viewer = open(help_ + "::/missing.htm", HH_DISPLAY_TOPIC, owner_);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(isWindowVisible(viewer));
    EXPECT_EQ(windowText(viewer), "missing.htm");
    EXPECT_EQ(shownText(viewer), "Page not found: missing.htm");

    // A folder where a page should be is no page either.
    fs::create_directory(fs::path(help_) / "sub.htm");
    EXPECT_EQ(open(help_ + "::/sub.htm", HH_DISPLAY_TOPIC), viewer);
    EXPECT_EQ(shownText(viewer), "Page not found: sub.htm");

    // Without its contents page the folder still shows topics, but has no contents.
    fs::remove(fs::path(help_) / "index.htm");
    // Once index.htm is gone, HH_DISPLAY_TOPIC for the bare folder reports it missing, while
    // HH_DISPLAY_TOC gives no viewer.
    EXPECT_EQ(open(help_, HH_DISPLAY_TOPIC), viewer);
    EXPECT_EQ(shownText(viewer), "Page not found: index.htm");
    EXPECT_EQ(open(help_, HH_DISPLAY_TOC), nullptr);
}

TEST_F(HtmlHelpTest, NoViewerForAMissingFolderABadLocationOrCommand) {
    // A page beside the help folder, which no topic may reach.
    std::ofstream(root_ / "outside.htm") << "<p>secret</p>";
    std::ofstream(root_ / "plain.chm") << "not a folder";
    // Built with an explicit length, because the literal alone would convert through const char*
    // and give an empty string.
    const std::string nul("\0", 1);
    // Each of these is refused: an empty location, a page with no folder, a missing folder and a
    // plain file. So are '::' without a slash, an empty or folder-like page name, and paths that
    // climb out with '..', use a backslash or name an absolute path. A NUL inside the page or the
    // folder is refused too.
    const std::string locations[] = {
        "",
        "::/connect.htm",
        (root_ / "Missing.chm").string(),
        (root_ / "Missing.chm").string() + "::/connect.htm",
        (root_ / "plain.chm").string(),
        help_ + "::connect.htm",
        help_ + "::/",
        help_ + "::/sub/",
        help_ + "::/../outside.htm",
        help_ + "::/sub/../../outside.htm",
        help_ + "::/..\\outside.htm",
        help_ + "::/" + (root_ / "outside.htm").string(),
        help_ + "::/..",
        help_ + "::/connect.htm" + nul,
        help_ + nul + "::/connect.htm",
    };
    for (const auto& location : locations) {
        for (UINT command : {HH_DISPLAY_TOPIC, HH_DISPLAY_TOC}) {
            EXPECT_EQ(open(location, command, owner_), nullptr) << location << " " << command;
        }
    }
    // An unknown command opens nothing, and none of the failed calls take activation from the
    // owner.
    EXPECT_EQ(open(help_, 7, owner_), nullptr);
    EXPECT_EQ(getActiveWindow(), owner_);
}

TEST_F(HtmlHelpTest, ALaterCallReusesTheViewerAndBringsItToTheFront) {
    HWND viewer = open(help_, HH_DISPLAY_TOC, owner_);
    ASSERT_NE(viewer, nullptr);
    runUntilIdle();
    // The caption as drawn for the contents page, kept to compare after re-navigation.
    const std::string contentsCaption = captionPixels(viewer);
    ASSERT_FALSE(contentsCaption.empty());

    // Re-navigated while it is active: the new title is drawn on the frame.
    EXPECT_EQ(open(help_ + "::/connect.htm", HH_DISPLAY_TOPIC, owner_), viewer);
    EXPECT_EQ(windowText(viewer), "Connecting");
    EXPECT_EQ(shownText(viewer), "Press \"Connect\".");
    runUntilIdle();
    // The new title must be drawn on the frame, not only stored as the window text.
    EXPECT_TRUE(captionPixels(viewer) != contentsCaption) << "the caption bar was not redrawn";

    // Behind another window and minimised, it comes back to the front.
    HWND other = topLevel(WS_POPUP | WS_VISIBLE, {150, 150, 700, 600});
    runUntilIdle();
    ASSERT_EQ(getActiveWindow(), other);
    showWindow(viewer, SW_MINIMIZE);
    // A later call restores the minimised viewer, activates it and makes the new owner its owner.
    EXPECT_EQ(open(help_, HH_DISPLAY_TOC, other), viewer);
    EXPECT_EQ(getActiveWindow(), viewer);
    EXPECT_FALSE(isIconic(viewer));
    EXPECT_EQ(getWindow(viewer, GW_OWNER), other);
    EXPECT_EQ(windowText(viewer), "Dashport Help");

    // Closed, it is made anew.
    destroyWindow(viewer);
    // After the viewer is destroyed, the next call creates a new one.
    HWND again = open(help_ + "::/connect.htm", HH_DISPLAY_TOPIC, owner_);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(isWindowVisible(again));
    EXPECT_EQ(windowText(again), "Connecting");
}

}  // namespace
}  // namespace platform::user::testing
