// The page table on recording browser controls: what each slot kind shows or navigates, the
// notifier's slot, frames that load again or not at all, and stopping a busy browser.

#include "content/page_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/frame_table.h"
#include "platform/browser/browser.h"
#include "platform/user/window.h"

namespace {

namespace browser = platform::browser;
namespace user = platform::user;

// A backend that is always busy and counts the stops asked of it.
class BusyBackend final : public browser::Backend {
public:
    // Answers busy for any control and only counts the stops asked of it.
    bool busy(HWND) override { return true; }
    void stop(HWND) override { ++stops; }
    int stops = 0;
};

class PageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder ends in a separator because PageTable appends slot contents to it directly.
        base_ = (std::filesystem::temp_directory_path() /
                 ("dashport-pages-" + std::to_string(::getpid())))
                    .string() +
                "/";
        std::filesystem::create_directories(base_);
        // The top-level parent of the browser controls that MakeBrowser creates.
        top_ = user::createWindow(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr);
        browser_ = MakeBrowser();
        // Every test's table shows through browser_ and looks frames up in the fixture's
        // FrameTable.
        pages_.Init(browser_, &frames_, base_);
    }
    void TearDown() override {
        user::destroyWindow(top_);
        std::filesystem::remove_all(base_);
    }

    HWND MakeBrowser() {
        return user::createWindow(0, browser::kBrowserClassName, "", WS_CHILD, 0, 0, 50, 50, top_,
                                  nullptr);
    }
    // The frame reports itself loaded with the element collection of `control`'s page.
    void Load(const std::string& frame, HWND control) {
        platform::ComPtr<IHTMLElementCollection> elements;
        browser::frameElements(control, frame)
            ->QueryInterface(browser::IID_IHTMLElementCollection, elements.outVoid());
        // Replace lets the later load of a name win, which the frame test relies on.
        frames_.Replace(frame, std::move(elements));
    }
    void Put(uint32_t id, PageSection section) {
        pages_.PutSection(id, std::make_unique<PageSection>(std::move(section)));
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(base_ + name, std::ios::binary) << bytes;
    }
    // One line per recorded write of the control, as "frame element html", in order.
    static std::string Writes(HWND control) {
        std::string all;
        for (const auto& w : browser::sectionWrites(control))
            all += w.frame + " " + w.element + " " + w.html + "\n";
        return all;
    }

    std::string base_;
    HWND top_ = nullptr;
    HWND browser_ = nullptr;
    FrameTable frames_;
    PageTable pages_;
};

TEST_F(PageTableTest, EachKindShowsAndNavigatesItsWay) {
    Load("notifFrame", browser_);
    // The explicit length keeps a NUL and the text after it in the file; ReadText stops at the
    // NUL, so only "<p>Neu</p>" is shown.
    WriteFile("news.htm", std::string("<p>Neu</p>\0after the end", 25));
    WriteFile("teaser.htm", "<i>Teaser</i>");
    struct Case {
        PageSection section;
        const char* shown;      // empty: no write
        const char* navigated;  // "URL FLAGS", empty: no navigation
    };
    // In "URL FLAGS", 14 is the three flags of a file slot together and 2 is kNavNoHistory alone,
    // as NavigateSection sets them.
    const Case cases[] = {
        {{"notifFrame", "newsText1", "<b>direkt</b>", ESCT_DIRECT}, "<b>direkt</b>", ""},
        {{"notifFrame", "newsText2", "news.htm", ESCT_FILE}, "<p>Neu</p>", "news.htm 14"},
        // An address shown in place reads a file below the base folder; navigated, it is used
        // as it is.
        {{"notifFrame", "newsText3", "teaser.htm", ESCT_URL}, "<i>Teaser</i>", "teaser.htm 2"},
        {{"notifFrame", "newsText3", "missing.htm", ESCT_FILE}, "", "missing.htm 14"},
        {{"notifFrame", "newsText3", "<b>leer</b>", ESCT_EMPTY}, nullptr, ""},
        {{"notifFrame", "newsText3", "x", static_cast<ESectionContentType>(7)}, "", ""},
    };
    // Each case takes its own id, so slots pile up; writes and navigations are compared with their
    // counts before the case.
    uint32_t id = 1;
    for (const Case& c : cases) {
        Put(id, c.section);
        const size_t writesBefore = browser::sectionWrites(browser_).size();
        const size_t navigationsBefore = browser::navigations(browser_).size();
        EXPECT_EQ(pages_.FindSection(id)->content, c.section.content);

        pages_.ShowSection(id);
        auto writes = browser::sectionWrites(browser_);
        // Only a null shown means no write (the empty slot). An empty one still expects a write of
        // empty HTML, as for the missing file or the unknown kind, whose element newsText3 exists.
        if (c.shown) {
            ASSERT_EQ(writes.size(), writesBefore + 1) << c.section.content;
            EXPECT_EQ(writes.back().frame, "notifFrame");
            EXPECT_EQ(writes.back().element, c.section.section);
            EXPECT_EQ(writes.back().html, c.shown);
        } else {
            EXPECT_EQ(writes.size(), writesBefore) << c.section.content;
        }

        pages_.NavigateSection(id);
        auto navigations = browser::navigations(browser_);
        // navigated is never null; an empty text means no navigation, as for the empty slot and
        // the unknown kind, which yields no URL.
        if (*c.navigated) {
            ASSERT_EQ(navigations.size(), navigationsBefore + 1) << c.section.content;
            const std::string expected = c.navigated;
            const std::string url = expected.substr(0, expected.find(' '));
            const bool file = c.section.kind == ESCT_FILE;
            // A file slot navigates to the base folder joined with its content; an address goes as
            // it is.
            EXPECT_EQ(navigations.back().url, file ? base_ + url : url);
            EXPECT_EQ(std::to_string(navigations.back().flags),
                      expected.substr(expected.find(' ') + 1));
            // Every navigation targets the slot's frame by name.
            EXPECT_EQ(navigations.back().targetFrame, "notifFrame");
        } else {
            EXPECT_EQ(navigations.size(), navigationsBefore) << c.section.content;
        }
        ++id;
    }
}

TEST_F(PageTableTest, PuttingASlotShowsNothingUntilItIsShown) {
    Load("notifFrame", browser_);
    Put(kFirstNewsTextPage, {"notifFrame", "newsText1", "<b>1</b>", ESCT_DIRECT});
    // Putting a file slot does not navigate it either.
    Put(kNotificationPage, {"notifFrame", "", "news.htm", ESCT_FILE});
    EXPECT_TRUE(browser::sectionWrites(browser_).empty());
    EXPECT_TRUE(browser::navigations(browser_).empty());
    // A second put under the same id replaces the record.
    Put(kFirstNewsTextPage, {"notifFrame", "newsText2", "<b>2</b>", ESCT_DIRECT});
    pages_.ShowSection(kFirstNewsTextPage);
    EXPECT_EQ(Writes(browser_), "notifFrame newsText2 <b>2</b>\n");
    // Two ids remain, because the second put under the same id erased the first record.
    EXPECT_EQ(pages_.Size(), 2u);
}

TEST_F(PageTableTest, DirectTextKeepsTheFrameAndSectionGivenFirst) {
    Load("news", browser_);
    Load("other", browser_);
    pages_.SetDirectText("news", "newsText1", "<b>eins</b>");
    // Only the content changes: the frame "other" and the section newsText2 of this call are
    // ignored.
    pages_.SetDirectText("other", "newsText2", "<b>zwei</b>");
    EXPECT_EQ(Writes(browser_), "news newsText1 <b>eins</b>\nnews newsText1 <b>zwei</b>\n");
    const PageSection* slot = pages_.FindSection(kDirectTextPage);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->kind, ESCT_DIRECT);
}

TEST_F(PageTableTest, AFrameThatLoadsAgainTakesTheLaterSectionsAndAnUnloadedOneNone) {
    Put(1, {"notifFrame", "newsText1", "<b>neu</b>", ESCT_DIRECT});
    platform::ComPtr<IHTMLElement> element;
    // No frame has loaded yet, so FindElement fails and leaves element null, and ShowSection
    // writes nothing.
    EXPECT_EQ(pages_.FindElement("notifFrame", "newsText1", element), E_FAIL);
    EXPECT_FALSE(element);
    pages_.ShowSection(1);
    EXPECT_TRUE(browser::sectionWrites(browser_).empty());

    HWND second = MakeBrowser();
    Load("notifFrame", browser_);
    // The second load of the name replaces the first collection, so the write lands in the second
    // control's page and none in browser_'s.
    Load("notifFrame", second);
    pages_.ShowSection(1);
    EXPECT_EQ(Writes(browser_), "");
    EXPECT_EQ(Writes(second), "notifFrame newsText1 <b>neu</b>\n");
    // Frame names are case-sensitive.
    EXPECT_EQ(pages_.FindElement("NotifFrame", "newsText1", element), E_FAIL);
    // The exact name finds the loaded frame's element.
    EXPECT_EQ(pages_.FindElement("notifFrame", "newsText1", element), S_OK);
    EXPECT_TRUE(element);
}

TEST_F(PageTableTest, StopsTheBrowserOnlyWhileItIsBusy) {
    pages_.StopIfBusy();  // the recording browser is never busy
    auto busy = std::make_shared<BusyBackend>();
    // The busy backend is in use only while loading is made; the single expected stop relies on
    // the control keeping it afterwards.
    browser::useBackend(busy);
    HWND loading = MakeBrowser();
    browser::useBackend(nullptr);
    PageTable table;
    table.StopIfBusy();  // no browser yet
    table.Init(loading, &frames_, base_);
    table.StopIfBusy();
    // Only the call after Init reaches the busy control, which makes exactly one stop.
    EXPECT_EQ(busy->stops, 1);
}

}  // namespace
