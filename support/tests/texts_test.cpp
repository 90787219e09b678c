/*
 * Checks the text loader against three built shared libraries found under the build folder: a
 * fixture with known string numbers, the resource library and the component itself. Each test
 * loads its libraries as it runs, and TearDown clears the default module so that no test sees one
 * set by another.
 */
#include "support/texts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The folder comes from DASHPORT_BUILD_DIR when it is set, else the relative folder "build"; e.g.
// name "x.so" with no variable gives "build/lib/x.so".
std::string builtLibrary(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/lib/" + name;
}

class TextsTest : public ::testing::Test {
protected:
    void TearDown() override { SetTextModule(nullptr); }
    platform::Library fixture_ = platform::Library::load(builtLibrary("fixture_resources.so"));
};

TEST_F(TextsTest, LoadsByNumberFromTheGivenModule) {
    ASSERT_TRUE(fixture_.isLoaded());
    std::string text;
    EXPECT_TRUE(LoadText(text, 20, &fixture_));
    EXPECT_EQ(text, "Grüße aus Köln: äöüß ÄÖÜ");
    EXPECT_TRUE(LoadText(text, 23, &fixture_));
    EXPECT_EQ(text, "vor");  // the text ends at its first zero
}

TEST_F(TextsTest, MissingTextsGiveFalse) {
    std::string text = "old";
    EXPECT_FALSE(LoadText(text, 20));  // no module set: the host executable holds no texts
    SetTextModule(&fixture_);
    for (uint32_t id : {1000u, 22u, 17u}) {  // no block; an empty string; a gap in a block
        text = "old";
        EXPECT_FALSE(LoadText(text, id)) << id;
        EXPECT_EQ(text, "") << id;
    }
    EXPECT_TRUE(LoadText(text, 15));
    EXPECT_EQ(text, "fünfzehn");
}

TEST_F(TextsTest, FormatsAndKeepsTheOutputWhenTheTextIsMissing) {
    platform::Library resources = platform::Library::load(builtLibrary("guidp_res.so"));
    ASSERT_TRUE(resources.isLoaded());
    SetTextModule(&resources);
    std::string text = "unchanged";
    FormatText(text, 40039, "5.0", "01.12.2026");
    // rfind at position 0 only checks that the text starts with the two formatted lines; the
    // loaded text may go on after them.
    EXPECT_EQ(text.rfind("Tamsuite Version 5.0\nTelefonbuch vom 01.12.2026", 0), 0u) << text;
    text = "unchanged";
    FormatText(text, 39999, "x");
    EXPECT_EQ(text, "unchanged");
}

TEST_F(TextsTest, TheComponentCarriesItsOwnMessage) {
    platform::Library component = platform::Library::load(builtLibrary("libguidashport.so"));
    ASSERT_TRUE(component.isLoaded());
    std::string text;
    EXPECT_TRUE(LoadText(text, 1, &component));
    EXPECT_EQ(text, "Die Resourcen-DLL %s kann nicht geladen werden.");
}

}  // namespace
