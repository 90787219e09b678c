// The loader on a library built from data/fixture.rc by dashport-rc. The pictures' pixels are
// those written by data/make_pictures.py.
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/library.h"

namespace platform::resources {
namespace {

// IDC_STATIC controls carry this id, as the last two expected dialog controls show.
constexpr uint16_t kStatic = 0xFFFF;  // IDC_STATIC
// WS_CHILD | WS_VISIBLE, set on every control of the fixture dialog.
constexpr uint32_t kChildVisible = 0x50000000;
// WS_GROUP, WS_TABSTOP and WS_DISABLED.
constexpr uint32_t kGroup = 0x00020000, kTabStop = 0x00010000, kDisabled = 0x08000000;

// An unset variable gives an empty path; the load then fails and SetUpTestSuite reports its error.
std::string builtLibrary(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return build ? (std::filesystem::path(build) / "lib" / name).string() : std::string();
}

class Resources : public ::testing::Test {
protected:
    // The library is loaded once and shared by every test of the suite. TearDownTestSuite releases
    // it when the suite ends.
    static void SetUpTestSuite() {
        std::string error;
        library_ =
            std::make_unique<Library>(Library::load(builtLibrary("fixture_resources.so"), &error));
        ASSERT_TRUE(library_->isLoaded()) << error;
    }
    static void TearDownTestSuite() { library_.reset(); }
    static const Library& library() { return *library_; }

    static inline std::unique_ptr<Library> library_;
};

// The cases cover both sides of the block 1/2 boundary (15, 16), UTF-16 to UTF-8 conversion of
// non-ASCII text (20), the script's escape sequences (21), a text cut at an embedded zero (23) and
// id 40006, which lies in block 40006 / 16 + 1 = 2501.
TEST_F(Resources, StringsLoadByNumberAsUtf8) {
    struct Case {
        uint32_t id;
        const char* text;
    } cases[] = {
        {0, "null"},
        {15, "fünfzehn"},  // last of block 1
        {16, "sechzehn"},  // first of block 2
        {20, "Grüße aus Köln: äöüß ÄÖÜ"},
        {21, "a\nb\tc \"q\" \"d\" e\\f"},
        {23, "vor"},  // the text ends at its first zero
        {40006, "Tamsuite"},
    };
    for (const auto& c : cases) {
        std::string text = "unchanged";
        EXPECT_TRUE(loadString(library(), c.id, text)) << c.id;
        EXPECT_EQ(text, c.text) << c.id;
    }
}

TEST_F(Resources, MissingStringsAreFalseAndLeaveTheTextAlone) {
    // 14 and 17 lie in present blocks; 22 is empty, which counts as missing; the blocks of
    // 500 and 65535 are not there at all.
    for (uint32_t id : {14u, 17u, 22u, 40007u, 500u, 65535u, 70000u}) {
        // Every missing id must leave the sentinel as it was.
        std::string text = "unchanged";
        EXPECT_FALSE(loadString(library(), id, text)) << id;
        EXPECT_EQ(text, "unchanged") << id;
    }
}

TEST_F(Resources, StringBlocksHoldSixteenIds) {
    // Block 1 (ids 0 to 15): 16 lengths of 2 bytes, "null" and "fünfzehn" in UTF-16.
    EXPECT_EQ(stringBlockSize(library(), 0), 32u + 2 * (4 + 8));
    EXPECT_EQ(stringBlockSize(library(), 15), stringBlockSize(library(), 0));
    EXPECT_NE(stringBlockSize(library(), 16), stringBlockSize(library(), 15));
    EXPECT_EQ(stringBlockSize(library(), 31), stringBlockSize(library(), 16));
    // Id 32 would be in block 3, which the fixture lacks.
    EXPECT_EQ(stringBlockSize(library(), 32), std::nullopt);
    // 40000 / 16 = 2500 and 40015 / 16 = 2500, so both ids fall in block 2501.
    EXPECT_EQ(stringBlockSize(library(), 40000), stringBlockSize(library(), 40015));
    // A block is a String resource numbered id / 16 + 1.
    EXPECT_EQ(findResource(library(), Type::String, 40006 / 16 + 1)->size(),
              stringBlockSize(library(), 40006));
}

TEST_F(Resources, BottomUpBitmapByNumber) {
    // Rows are stored bottom-up in the resource, but the pixels are expected top row first, as
    // Bitmap promises.
    auto bitmap = loadBitmap(library(), 242);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width, 3);
    ASSERT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF,  //
                                                     0xFFFFFFFF, 0xFF000000, 0xFF808080}));
}

TEST_F(Resources, BitmapsByNameInAnyCase) {
    // The lower-case name finds "TOP_DOWN". Alpha values such as 0x80 and 0x00 come through
    // unchanged, not forced opaque.
    auto topDown = loadBitmap(library(), "top_down");
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->pixels,
              (std::vector<uint32_t>{0x80112233, 0xFF445566, 0x00778899, 0xFFAABBCC}));

    // "Paletted" finds "PALETTED"; each pixel is its colour-table entry made opaque.
    auto paletted = loadBitmap(library(), "Paletted");
    ASSERT_TRUE(paletted);
    EXPECT_EQ(paletted->pixels, (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF708090,  //
                                                       0xFF708090, 0xFF708090, 0xFF102030}));

    auto fields = loadBitmap(library(), "FIELDS");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00}));

    EXPECT_EQ(loadBitmap(library(), "NO_SUCH_BITMAP"), std::nullopt);
    EXPECT_EQ(loadBitmap(library(), 243), std::nullopt);
    // A number names no named resource, and the kinds do not mix.
    EXPECT_EQ(loadBitmap(library(), "242"), std::nullopt);
    EXPECT_EQ(loadBitmap(library(), 128), std::nullopt);
}

TEST_F(Resources, IconsPickTheNearestSizeAndFoldTheMaskIntoAlpha) {
    // Icon 128 is asked for at 3 pixels. Its mask makes only the centre transparent, with alpha 0,
    // while the other pixels stay opaque blue.
    auto small = loadIcon(library(), 128, 3);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->width, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(small->at(x, y), x == 1 && y == 1 ? 0u : 0xFF0000FFu) << x << "," << y;
        }
    }
    // 13 is nearer to 4 than to 3; 32-bit images keep their own alpha.
    for (int size : {4, 13, 32}) {
        auto large = loadIcon(library(), "check", size);
        ASSERT_TRUE(large) << size;
        ASSERT_EQ(large->width, 4) << size;
        EXPECT_EQ(large->at(0, 0), 0x40FF0000u);
        EXPECT_EQ(large->at(3, 3), 0xFF00FF00u);
    }
    // A missing group icon gives nullopt, not a fallback image.
    EXPECT_EQ(loadIcon(library(), "NONE", 16), std::nullopt);
}

TEST_F(Resources, MenuWithNestedPopupsAndFlags) {
    // "&Datei" is a pop-up with four items: a command, a separator, the grayed pop-up "&Zuletzt"
    // and a grayed command.
    auto menu = loadMenu(library(), 128);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    const MenuItem& file = (*menu)[0];
    EXPECT_EQ(file.text, "&Datei");
    EXPECT_EQ(file.flags, kMenuPopup);
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].text, "&Öffnen\tStrg+O");
    EXPECT_EQ(file.children[0].id, 100);
    EXPECT_EQ(file.children[0].flags, 0);
    EXPECT_EQ(file.children[1].flags, kMenuSeparator);
    const MenuItem& recent = file.children[2];
    EXPECT_EQ(recent.text, "&Zuletzt");
    // Flags combine; a pop-up can itself be grayed.
    EXPECT_EQ(recent.flags, kMenuPopup | kMenuGrayed);
    ASSERT_EQ(recent.children.size(), 2u);
    EXPECT_EQ(recent.children[0].id, 101);
    EXPECT_EQ(recent.children[0].flags, kMenuChecked);
    EXPECT_EQ(recent.children[1].flags, kMenuGrayed | kMenuChecked);
    EXPECT_EQ(file.children[3].flags, kMenuGrayed);
    EXPECT_EQ((*menu)[1].text, "&Hilfe");
    // A top-level item with a command id is a plain command with no children.
    EXPECT_EQ((*menu)[1].id, 104);
    EXPECT_TRUE((*menu)[1].children.empty());
    EXPECT_EQ(loadMenu(library(), 129), std::nullopt);
}

TEST_F(Resources, AcceleratorsInEveryForm) {
    auto table = loadAccelerators(library(), 128);
    ASSERT_TRUE(table);
    // FNOINVERT, which has no constant in the header but is passed through in the flags.
    constexpr uint8_t kNoInvert = 0x02;
    struct Expected {
        uint8_t flags;
        uint16_t key;
        uint16_t command;
    } expected[] = {
        {kAccelVirtualKey | kAccelControl, 'O', 100},
        {0, 3, 103},                                             // "^C": the control character
        {kAccelVirtualKey | kAccelShift | kAccelAlt, 'A', 104},  // virtual keys are capitals
        {0, 'x', 104},
        {kAccelVirtualKey, 0x70, 104},                                            // VK_F1
        {kAccelVirtualKey | kAccelControl | kAccelShift | kNoInvert, 0x2E, 103},  // VK_DELETE
    };
    // Entries keep their script order, which is the order of `expected`.
    ASSERT_EQ(table->size(), std::size(expected));
    for (size_t i = 0; i < table->size(); ++i) {
        EXPECT_EQ((*table)[i].flags, expected[i].flags) << i;
        EXPECT_EQ((*table)[i].key, expected[i].key) << i;
        EXPECT_EQ((*table)[i].command, expected[i].command) << i;
    }
}

TEST_F(Resources, DialogTemplateWithControls) {
    // The template is expected with a bold (700), italic, 8-point Arial font. Its empty class name
    // means the template names no class.
    auto dialog = loadDialog(library(), 100);
    ASSERT_TRUE(dialog);
    // DS_MODALFRAME | WS_POPUP | WS_SYSMENU, with WS_CAPTION for its caption and DS_SETFONT for
    // its font.
    EXPECT_EQ(dialog->style, 0x80000080u | 0x00080000u | 0x00C00000u | 0x40u);
    // The extended style comes through as the template stores it.
    EXPECT_EQ(dialog->exStyle, 0x80u);
    EXPECT_EQ(std::tie(dialog->x, dialog->y, dialog->cx, dialog->cy), std::tuple(10, 20, 200, 120));
    EXPECT_EQ(dialog->caption, "Über");
    EXPECT_EQ(dialog->fontFace, "Arial");
    EXPECT_EQ(dialog->fontPointSize, 8);
    EXPECT_EQ(dialog->fontWeight, 700);
    EXPECT_TRUE(dialog->fontItalic);
    EXPECT_EQ(dialog->className, "");

    // Among the expected controls, the AtlAxWin control shows that custom class names come through
    // as written. The last two are icon controls (style 3): one names its picture by number as
    // "#128" and keeps a zero size, the other by the upper-cased name "CHECK".
    struct Expected {
        const char* className;
        const char* text;
        uint16_t id;
        uint32_t style;
        uint32_t exStyle;
        int x, y, cx, cy;
    } expected[] = {
        {"STATIC", "Text", 1000, kChildVisible | kGroup, 0, 5, 6, 100, 8},
        {"BUTTON", "OK", 1, kChildVisible | kTabStop | 1, 0, 140, 100, 50, 14},
        {"BUTTON", "Abbrechen", 2, kChildVisible | kDisabled, 0, 80, 100, 50, 14},
        {"STATIC", "", 1001, kChildVisible | kGroup, 0, 7, 7, 100, 10},
        {"AtlAxWin", "x", 1002, kChildVisible | 0x00200000, 0x200, 0, 24, 200, 60},
        {"EDIT", "", 1003, kChildVisible | 0x00800000 | kTabStop | 0x80, 0, 5, 30, 100, 12},
        {"BUTTON", "Merken", 1004, kChildVisible | kTabStop | 3, 0, 5, 50, 80, 10},
        {"STATIC", "#128", kStatic, kChildVisible | 3, 0, 150, 5, 0, 0},
        {"STATIC", "CHECK", kStatic, kChildVisible | 3, 0, 170, 5, 16, 16},
    };
    // Controls keep their template order, and none is added or dropped.
    ASSERT_EQ(dialog->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DialogControl& control = dialog->controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(control.className, e.className) << i;
        EXPECT_EQ(control.text, e.text) << i;
        EXPECT_EQ(control.id, e.id) << i;
        EXPECT_EQ(control.style, e.style) << i;
        EXPECT_EQ(control.exStyle, e.exStyle) << i;
        EXPECT_EQ(std::tie(control.x, control.y, control.cx, control.cy),
                  std::tie(e.x, e.y, e.cx, e.cy))
            << i;
    }
}

TEST_F(Resources, ListNamesEveryResource) {
    // Each entry is rendered as "type id size", with describe quoting names.
    std::vector<std::string> listed;
    for (const auto& info : listResources(library())) {
        listed.push_back(std::to_string(static_cast<int>(info.type)) + " " + info.id.describe() +
                         " " + std::to_string(info.size));
    }
    // Kinds in number order, numbers before names; the icon images of the two icons (two
    // images each) are numbered 1 to 4.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"2 242 64", "2 \"FIELDS\" 56", "2 \"PALETTED\" 60",
                                        "2 \"TOP_DOWN\" 56", "3 1 88", "3 2 120", "3 3 88",
                                        "3 4 120", "4 128 148", "5 100 422", "6 1 56", "6 2 146",
                                        "6 2501 48", "9 128 48", "14 128 34", "14 \"CHECK\" 34"}));
}

TEST(ResourcesWithoutTable, LibraryWithoutResourcesHoldsNothing) {
    std::string error;
    // This library is built without a resource table, so every lookup finds nothing.
    Library library = Library::load(builtLibrary("fixture_attach_ok.so"), &error);
    ASSERT_TRUE(library.isLoaded()) << error;
    std::string text = "unchanged";
    EXPECT_TRUE(listResources(library).empty());
    EXPECT_FALSE(loadString(library, 0, text));
    EXPECT_EQ(stringBlockSize(library, 0), std::nullopt);
    EXPECT_EQ(loadBitmap(library, 1), std::nullopt);
    // A default-constructed Library, never loaded, also reads as empty.
    EXPECT_EQ(loadMenu(Library(), 1), std::nullopt);  // nor does a library that is not loaded
}

}  // namespace
}  // namespace platform::resources
