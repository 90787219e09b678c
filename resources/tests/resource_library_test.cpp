// The two resource libraries as the component and its toolkit ask for them: every id and name
// present, pictures of the sizes the painting code relies on, texts, menu and accelerators.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/system/library.h"
#include "resources/resource_ids.h"

namespace {

namespace res = platform::resources;

// Loads a built library from the lib folder under DASHPORT_BUILD_DIR, or under the working
// directory when that variable is unset. A failed load is reported together with the loader's
// error, but the library is still returned, so later lookups in it fail their own expectations.
platform::Library loadBuilt(const std::string& name) {
    const char* dir = std::getenv("DASHPORT_BUILD_DIR");
    std::string error;
    platform::Library library =
        platform::Library::load(std::string(dir ? dir : ".") + "/lib/" + name, &error);
    EXPECT_TRUE(library.isLoaded()) << name << ": " << error;
    return library;
}

class ResourceLibraries : public ::testing::Test {
protected:
    // Both libraries are loaded once for the whole suite and shared by every test through the
    // static members.
    static void SetUpTestSuite() {
        gui_ = std::make_unique<platform::Library>(loadBuilt("gui_res.so"));
        component_ = std::make_unique<platform::Library>(loadBuilt("guidp_res.so"));
    }
    // Resetting the pointers destroys both library objects after the last test.
    static void TearDownTestSuite() {
        gui_.reset();
        component_.reset();
    }

    // Reads a string from the component library. A missing id fails the expectation and yields an
    // empty string, so the test can go on.
    static std::string text(uint32_t id) {
        std::string value;
        EXPECT_TRUE(res::loadString(*component_, id, value)) << "text " << id;
        return value;
    }
    // Looks up a bitmap by name in the toolkit library. A missing bitmap counts as a failure and
    // comes back as a value-initialised Bitmap, so the calling test can go on.
    static res::Bitmap guiBitmap(const std::string& name) {
        std::optional<res::Bitmap> bitmap = res::loadBitmap(*gui_, name);
        EXPECT_TRUE(bitmap.has_value()) << name;
        return bitmap.value_or(res::Bitmap{});
    }

    static inline std::unique_ptr<platform::Library> gui_;
    static inline std::unique_ptr<platform::Library> component_;
};

// The vector starts with one empty field, so each '#' opens a new field. "a#b#" gives "a", "b" and
// "", a text without '#' gives one field, and an empty text gives one empty field.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '#') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Searches only the top level of items, by exact label. Popups are not entered.
const res::MenuItem* findEntry(const std::vector<res::MenuItem>& items, const std::string& label) {
    for (const res::MenuItem& item : items) {
        if (item.text == label) return &item;
    }
    return nullptr;
}

// Walks the popups depth first and collects the id of every entry that is neither a popup nor a
// separator.
void collectCommands(const std::vector<res::MenuItem>& items, std::vector<uint16_t>& out) {
    for (const res::MenuItem& item : items) {
        if (item.flags & res::kMenuPopup) {
            collectCommands(item.children, out);
        } else if (!(item.flags & res::kMenuSeparator)) {
            out.push_back(item.id);
        }
    }
}

bool contains(const std::vector<uint16_t>& list, uint16_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(ResourceLibraries, ToolkitHoldsEveryBitmapName) {
    const char* names[] = {"TILE_BLANK",   "TILE_NE",   "TILE_E",    "TILE_SE",     "TILE_S",
                           "TILE_SW",      "BTN_L",     "BTN_M",     "BTN_R",       "BTN_MO",
                           "BTN_LD",       "BTN_MD",    "BTN_RD",    "BLANK_BI",    "BLANK_BA",
                           "BLANK_BC",     "BLANK_BO",  "BLANK_BD",  "CHECKBTN",    "RADIOBTN",
                           "TAB_LA",       "TAB_MA",    "TAB_RA",    "TAB_LI",      "TAB_MI",
                           "TAB_RI",       "TAB_SPC",   "HEADER",    "HEADER_TINY", "BG_CONNECTBAR",
                           "BG_BUTTONBAR", "KEYVISUAL", "APPHEADER", "AKTINF"};
    for (const char* name : names) {
        const res::Bitmap bitmap = guiBitmap(name);
        EXPECT_GT(bitmap.width, 0) << name;
        // Pixels are stored one per entry, row after row, so their count must equal width times
        // height.
        EXPECT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.width) * bitmap.height) << name;
    }
}

TEST_F(ResourceLibraries, TilesAreTwelvePixelsSquareAndShadowOnlyRightAndBelow) {
    for (const char* name : {"TILE_BLANK", "TILE_NE", "TILE_E", "TILE_SE", "TILE_S", "TILE_SW"}) {
        const res::Bitmap tile = guiBitmap(name);
        ASSERT_EQ(tile.width, 12) << name;
        ASSERT_EQ(tile.height, 12) << name;
    }
    // The blank tile is the white backdrop; the shadow is darkest next to the page.
    EXPECT_EQ(guiBitmap("TILE_BLANK").at(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    const res::Bitmap east = guiBitmap("TILE_E");
    // At row 6, the lowest byte of the pixel at x 0, next to the page, must be smaller than that
    // of the pixel at x 11.
    EXPECT_LT(east.at(0, 6) & 0xFF, east.at(11, 6) & 0xFF);
    // Neighbouring tiles meet without a seam: the last row of TILE_NE continues as TILE_E.
    const res::Bitmap northEast = guiBitmap("TILE_NE");
    // Whole pixel values are compared, alpha included, column by column.
    for (int x = 0; x < 12; ++x) EXPECT_EQ(northEast.at(x, 11), east.at(x, 0)) << x;
}

TEST_F(ResourceLibraries, DialogHeaderKeepsTilesInPhase) {
    // The tiled frame starts below the header and its pattern repeats from the dialog's origin.
    EXPECT_EQ(guiBitmap("HEADER_TINY").height % 12, 0);
    // AKTINF must match HEADER_TINY's height, so it too is a multiple of 12.
    EXPECT_EQ(guiBitmap("AKTINF").height, guiBitmap("HEADER_TINY").height);
}

TEST_F(ResourceLibraries, MarksAreFourStackedImages) {
    for (const char* name : {"CHECKBTN", "RADIOBTN"}) {
        const res::Bitmap strip = guiBitmap(name);
        ASSERT_GT(strip.height, 0) << name;
        ASSERT_EQ(strip.height % 4, 0) << name;
        // Each image is a quarter of the strip, and image k starts at row k * h. For example, a
        // 52-pixel strip gives four 13-pixel images.
        const int h = strip.height / 4;
        // Checked and unchecked differ, enabled and disabled differ, and within each image the
        // mark sits at the same place.
        auto differs = [&](int a, int b) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < strip.width; ++x) {
                    if (strip.at(x, a * h + y) != strip.at(x, b * h + y)) return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(differs(0, 1)) << name;
        EXPECT_TRUE(differs(0, 2)) << name;
        EXPECT_TRUE(differs(1, 3)) << name;
        for (int k = 0; k < 4; ++k) {
            // Only the colour bits are compared: the top-left pixel of every image must be white.
            EXPECT_EQ(strip.at(0, k * h) & 0xFFFFFF, 0xFFFFFFu) << name << " image " << k;
        }
    }
}

TEST_F(ResourceLibraries, ThreePieceButtonsShareOneHeight) {
    const int height = guiBitmap("BTN_L").height;
    for (const char* name : {"BTN_M", "BTN_R", "BTN_MO", "BTN_LD", "BTN_MD", "BTN_RD"}) {
        EXPECT_EQ(guiBitmap(name).height, height) << name;
    }
}

TEST_F(ResourceLibraries, TabCornersUseTheTransparentKey) {
    // 0xC0C0C0 is palette::kTransparentKey. It must sit in the outer top corner of TAB_LA and of
    // TAB_RI, and the two middle pieces must be one pixel wide.
    constexpr uint32_t kKey = 0xC0C0C0;
    const res::Bitmap left = guiBitmap("TAB_LA");
    const res::Bitmap right = guiBitmap("TAB_RI");
    ASSERT_GT(left.width, 0);
    ASSERT_GT(right.width, 0);
    EXPECT_EQ(left.at(0, 0) & 0xFFFFFF, kKey);
    EXPECT_EQ(right.at(right.width - 1, 0) & 0xFFFFFF, kKey);
    EXPECT_EQ(guiBitmap("TAB_MA").width, 1);
    EXPECT_EQ(guiBitmap("TAB_MI").width, 1);
}

TEST_F(ResourceLibraries, ConnectBarButtonsHaveTheImagesTheirTextsName) {
    for (uint32_t id : {IDS_DISCONNECT_BUTTON, IDS_CONNECT_BUTTON}) {
        // Each button text is split at '#'. Field 0 must not be empty, and field 1 is the base
        // name of the four images base + "_I", "_A", "_O" and "_C".
        const std::vector<std::string> parts = fields(text(id));
        ASSERT_GE(parts.size(), 2u) << id;
        EXPECT_FALSE(parts[0].empty()) << id;
        int width = -1;
        for (char letter : std::string("IAOC")) {
            const res::Bitmap image = guiBitmap(parts[1] + "_" + letter);
            // The width of the first state becomes the reference that the other three must match.
            if (width < 0) width = image.width;
            EXPECT_EQ(image.width, width) << parts[1] << letter;
            // The bar puts the two buttons at x 340 and 492 of its 636 pixels, both at y 8.
            EXPECT_LE(image.width, 492 - 340) << parts[1] << letter;
            // A button placed at y 8 must end at least 4 pixels above the bottom of the bar.
            EXPECT_LE(8 + image.height, guiBitmap("BG_CONNECTBAR").height - 4);
        }
    }
}

TEST_F(ResourceLibraries, ComponentTextsLoadInGerman) {
    for (uint32_t id :
         {128u,   40002u, 40004u, 40005u, 40006u, 40012u, 40013u, 40014u, 40015u, 40016u,
          40017u, 40018u, 40020u, 40021u, 40025u, 40026u, 40036u, 40037u, 40038u, 40039u}) {
        // Each of these ids must load to a non-empty text.
        EXPECT_FALSE(text(id).empty()) << id;
    }
    EXPECT_EQ(text(IDS_APP_TITLE), "Tamsuite");
    EXPECT_EQ(text(IDS_WINDOW_TITLE_INITIAL), "Dashport");
    EXPECT_EQ(text(IDS_BUTTONS_CLOSE), "Schließen");
    EXPECT_EQ(text(IDS_BUTTONS_YES_NO), "Ja|Nein");
    // The about box formats its text with the version and then the date.
    const std::string about = text(IDS_ABOUT_TEXT);
    const size_t first = about.find("%s");
    ASSERT_NE(first, std::string::npos);
    // The second "%s" is searched from just past the first one, so a single "%s" cannot count
    // twice.
    EXPECT_NE(about.find("%s", first + 2), std::string::npos);
    EXPECT_EQ(about.find('#'), std::string::npos);  // a label would read "#" as a field mark
}

TEST_F(ResourceLibraries, MenuCarriesTheLabelsAndCommands) {
    // The menu and the accelerator table both use resource id 128.
    const std::optional<std::vector<res::MenuItem>> menu = res::loadMenu(*component_, 128);
    ASSERT_TRUE(menu.has_value());
    EXPECT_NE(findEntry(*menu, text(IDS_MENU_USERS)), nullptr);
    const res::MenuItem* connection = findEntry(*menu, text(IDS_MENU_CONNECTION));
    ASSERT_NE(connection, nullptr);
    ASSERT_GE(connection->children.size(), 2u);
    // The second child of the connection menu must be a popup whose label is the
    // IDS_MENU_ACCESS_PROFILES text.
    const res::MenuItem& profiles = connection->children[1];
    EXPECT_TRUE(profiles.flags & res::kMenuPopup);
    EXPECT_EQ(profiles.text, text(IDS_MENU_ACCESS_PROFILES));

    std::vector<uint16_t> commands;
    collectCommands(*menu, commands);
    // Every listed command must appear somewhere in the menu tree, at any depth. std::hex prints a
    // missing id in hexadecimal.
    for (uint16_t id :
         {0x8016, 0x8017, 0x8018, 0x8019, 0x801A, 0x801B, 0x801C, 0x801D, 0x801E, 0x8022,
          0x8023, 0x9006, 0x9008, 0x9009, 0x900A, 0x900B, 0x900D, 0x900E, 0x9010, 0x9011,
          0x9013, 0x9014, 0x9015, 0x9021, 32001,  32002,  32003,  32004,  32005,  32013}) {
        EXPECT_TRUE(contains(commands, id)) << std::hex << id;
    }
}

TEST_F(ResourceLibraries, AcceleratorsCarryTheShortcutIds) {
    const auto accelerators = res::loadAccelerators(*component_, 128);
    ASSERT_TRUE(accelerators.has_value());
    // Each shortcut must be Ctrl plus the letter given as a virtual key. Any entry in the table
    // may match it.
    const std::pair<char, uint16_t> shortcuts[] = {{'I', 32001}, {'E', 32002}, {'B', 32003},
                                                   {'C', 32004}, {'M', 32005}, {'N', 32013}};
    for (const auto& [key, command] : shortcuts) {
        bool found = false;
        for (const res::Accelerator& accel : *accelerators) {
            if (accel.key == key && accel.command == command &&
                (accel.flags & res::kAccelVirtualKey) && (accel.flags & res::kAccelControl)) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << "Ctrl+" << key;
    }
}

TEST_F(ResourceLibraries, ComponentPicturesAndIcons) {
    for (int id : {242, 225, 226, 227, 228, 230}) {
        // The ids are narrowed to uint16_t so that the numeric overload of loadBitmap is used.
        EXPECT_TRUE(res::loadBitmap(*component_, static_cast<uint16_t>(id)).has_value()) << id;
    }
    EXPECT_TRUE(res::loadBitmap(*component_, "BG_MENU").has_value());
    // The connection icon is built from one mask for all four pictures.
    const auto mask = res::loadBitmap(*component_, 230);
    ASSERT_TRUE(mask.has_value());
    // Each of the four pictures must match the mask, id 230, in both width and height.
    for (int id : {225, 226, 227, 228}) {
        const auto picture = res::loadBitmap(*component_, static_cast<uint16_t>(id));
        ASSERT_TRUE(picture.has_value()) << id;
        EXPECT_EQ(picture->width, mask->width) << id;
        EXPECT_EQ(picture->height, mask->height) << id;
    }
    for (int size : {32, 16}) {
        const auto icon = res::loadIcon(*component_, 128, size);
        ASSERT_TRUE(icon.has_value()) << size;
        ASSERT_EQ(icon->width, size);
        // The top byte of the corner pixel is its alpha, which must be zero at both sizes.
        EXPECT_EQ(icon->at(0, 0) >> 24, 0u) << "corner is transparent";
    }
    // The CHECK icon is fetched by name, at 13 pixels.
    const auto check = res::loadIcon(*component_, "CHECK", 13);
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->width, 13);
}

TEST_F(ResourceLibraries, DialogTemplatesHoldTheirControls) {
    for (int id : {IDD_ABOUT, IDD_MESSAGE, IDD_INFO, IDD_SOFTWARE}) {
        EXPECT_TRUE(res::loadDialog(*component_, static_cast<uint16_t>(id)).has_value()) << id;
    }
    // Gathers a dialog's control ids in template order.
    auto controlIds = [](const res::DialogTemplate& dialog) {
        std::vector<uint16_t> ids;
        for (const res::DialogControl& control : dialog.controls) ids.push_back(control.id);
        return ids;
    };
    const auto about = res::loadDialog(*component_, IDD_ABOUT);
    ASSERT_TRUE(about.has_value());
    EXPECT_TRUE(contains(controlIds(*about), IDC_ABOUT_TEXT));
    EXPECT_TRUE(contains(controlIds(*about), 1));  // OK
    const auto info = res::loadDialog(*component_, IDD_INFO);
    ASSERT_TRUE(info.has_value());
    bool browser = false;
    for (const res::DialogControl& control : info->controls) {
        if (control.id == IDC_INFO_BROWSER) {
            // The browser control must have class AtlAxWin and exactly style 0x56200000. If
            // several controls share the id, the last one decides.
            browser = control.className == "AtlAxWin" && control.style == 0x56200000u;
        }
    }
    EXPECT_TRUE(browser);
}

}  // namespace
