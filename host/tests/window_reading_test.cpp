// Reading the start window off its controls: the status bar's fields and the menu bar.

#include "host/window_reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/tests/controls_fixture.h"

namespace {

namespace user = platform::user;
namespace gdi = platform::gdi;
using Lines = std::vector<std::string>;

// Builds on ControlTest, which supplies frame(), and adds helpers to make and fill a status bar.
class WindowReading : public user::testing::ControlTest {
protected:
    // Each value is the right edge of one part, so the number of parts is edges.size(). A last
    // value of -1 stretches the final part to the bar's edge.
    HWND bar(HWND parent, std::vector<int> edges) {
        HWND made = user::createStatusBar(WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS | CCS_BOTTOM, "",
                                          parent, kStatusBarId);
        user::sendMessage(made, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        return made;
    }
    // Sets the text of one part by index.
    static void setText(HWND bar, int part, const std::string& text) {
        user::sendMessage(bar, SB_SETTEXT, static_cast<WPARAM>(part),
                          reinterpret_cast<LPARAM>(text.c_str()));
    }
};

// Seven parts make fields 0 to 6, each named by its index. Quotes in the text are escaped.
// Trailing spaces are cut from the shown text and counted after "+", so "Standard" plus 100 spaces
// reads "Standard" +100, and three spaces read "" +3. Field 6 always reports whether it has an
// icon.
TEST_F(WindowReading, StatusBarFieldsShowTextBlanksAndTip) {
    HWND main = frame({0, 0, 800, 300});
    HWND status = bar(main, {400, 480, 620, 680, 723, 780, -1});
    setText(status, 0, "Willkommen \"hier\"");
    setText(status, 2, "Standard" + std::string(100, ' '));
    setText(status, 4, std::string(3, ' '));
    user::sendMessage(status, SB_SETTIPTEXT, 2, reinterpret_cast<LPARAM>("Profil"));

    Lines lines;
    std::string error;
    ASSERT_TRUE(DescribeStatusBar(main, lines, error)) << error;
    EXPECT_EQ(lines, (Lines{
                         R"(field 0 help: "Willkommen \"hier\"" +0 tip: "")",
                         R"(field 1 uprof: "" +0 tip: "")",
                         R"(field 2 aprof: "Standard" +100 tip: "Profil")",
                         R"(field 3 onlstate: "" +0 tip: "")",
                         R"(field 4 extra: "" +3 tip: "")",
                         R"(field 5 clock: "" +0 tip: "")",
                         R"(field 6 icon: "" +0 tip: "" icon: no)",
                     }));
}

// Makes a 16x16 icon whose colour bitmap is filled with one colour. The mask is left as created.
gdi::UniqueIcon filledIcon(COLORREF color) {
    gdi::UniqueBitmap picture(gdi::createCompatibleBitmap(nullptr, 16, 16));
    gdi::UniqueBitmap mask(gdi::createCompatibleBitmap(nullptr, 16, 16));  // black: opaque
    {
        gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
        gdi::ScopedSelection selected(dc.get(), picture.get());
        gdi::UniqueBrush brush(gdi::createSolidBrush(color));
        gdi::fillRect(dc.get(), {0, 0, 16, 16}, brush.get());
    }
    ICONINFO info;
    info.hbmColor = picture.get();
    info.hbmMask = mask.get();
    return gdi::UniqueIcon(gdi::createIconIndirect(info));
}

TEST_F(WindowReading, IconsAreToldApartByWhatTheyShow) {
    HWND main = frame({0, 0, 800, 300});
    HWND status = bar(main, {400, 480, 620, 680, 723, 780, -1});
    // Puts the icon on one part, describes the bar again, and returns that part's line.
    auto iconLine = [&](int part, HICON icon) {
        user::sendMessage(status, SB_SETICON, static_cast<WPARAM>(part),
                          reinterpret_cast<LPARAM>(icon));
        Lines lines;
        std::string error;
        EXPECT_TRUE(DescribeStatusBar(main, lines, error));
        return lines.at(static_cast<size_t>(part));
    };
    gdi::UniqueIcon red = filledIcon(RGB(255, 0, 0)), alsoRed = filledIcon(RGB(255, 0, 0)),
                    blue = filledIcon(RGB(0, 0, 255));
    // An icon adds its size and an 8-digit hexadecimal value. Two red icons made separately give
    // the same line and a blue one gives a different line, so the value follows what the icon
    // shows, not its handle.
    const std::string redLine = iconLine(6, red.get());
    EXPECT_THAT(redLine, ::testing::MatchesRegex(
                             R"(field 6 icon: "" \+0 tip: "" icon: yes 16x16 #[0-9A-F]{8})"));
    EXPECT_EQ(iconLine(6, alsoRed.get()), redLine);
    EXPECT_NE(iconLine(6, blue.get()), redLine);
    // Another field mentions an icon only when it has one.
    EXPECT_EQ(iconLine(1, red.get()),
              R"(field 1 uprof: "" +0 tip: "")" + redLine.substr(redLine.rfind(" icon: ")));
    EXPECT_EQ(iconLine(1, nullptr), R"(field 1 uprof: "" +0 tip: "")");
}

// The bar has only two parts, so fields 0 and 1 are read and fields 2 to 6 report "missing". The
// description still has seven lines.
TEST_F(WindowReading, FieldsTheBarLacksReadMissing) {
    HWND main = frame();
    bar(main, {100, -1});
    Lines lines;
    std::string error;
    ASSERT_TRUE(DescribeStatusBar(main, lines, error));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], R"(field 1 uprof: "" +0 tip: "")");
    EXPECT_EQ(lines[2], "field 2 aprof: missing");
    EXPECT_EQ(lines[6], "field 6 icon: missing");
}

// Each menu level is indented two more spaces. Command ids print in hexadecimal (20100 is 0x4E84,
// 20101 is 0x4E85). Popups show no id and separators no text. The tab in a caption prints as \t.
// MF_GRAYED reads greyed and MF_DISABLED reads disabled, followed by checked and owner-drawn. The
// items of the greyed popup "Zugang" still read enabled.
TEST_F(WindowReading, MenuBarEntriesWithTheirStatesByDepth) {
    HWND main = frame();
    HMENU menuBar = user::createMenu();
    HMENU connection = user::createPopupMenu();
    HMENU profiles = user::createPopupMenu();
    user::appendMenu(profiles, MF_OWNERDRAW | MF_CHECKED, 20100, "Standard");
    user::appendMenu(profiles, MF_OWNERDRAW, 20101, "Mobil");
    user::appendMenu(connection, MF_STRING, 0x801B, "&Verbinden");
    user::appendMenu(connection, MF_SEPARATOR, 0);
    user::appendMenu(connection, MF_STRING | MF_GRAYED | MF_CHECKED, 0x801C, "Trennen\tStrg+T");
    user::appendMenu(connection, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(profiles),
                     "Zugang");
    user::appendMenu(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(connection), "&Verbindung");
    user::appendMenu(menuBar, MF_STRING | MF_DISABLED, 0x9009, "Hilfe");
    ASSERT_TRUE(user::setMenu(main, menuBar));

    Lines lines;
    std::string error;
    ASSERT_TRUE(DescribeMenuBar(main, lines, error)) << error;
    EXPECT_EQ(lines, (Lines{
                         R"(popup "&Verbindung" enabled)",
                         R"(  0x801B "&Verbinden" enabled)",
                         R"(  separator)",
                         R"(  0x801C "Trennen\tStrg+T" greyed checked)",
                         R"(  popup "Zugang" greyed)",
                         R"(    0x4E84 "Standard" enabled checked owner-drawn)",
                         R"(    0x4E85 "Mobil" enabled owner-drawn)",
                         R"(0x9009 "Hilfe" disabled)",
                     }));
}

// A window with neither bar fails with a message for each. A null window fails first with "there
// is no main window" in both functions. The lines started empty, and the failed calls leave them
// empty.
TEST_F(WindowReading, AWindowWithoutThemSaysSo) {
    HWND main = frame();
    Lines lines;
    std::string error;
    EXPECT_FALSE(DescribeStatusBar(main, lines, error));
    EXPECT_EQ(error, "the main window has no status bar");
    EXPECT_FALSE(DescribeMenuBar(main, lines, error));
    EXPECT_EQ(error, "the main window has no menu bar");
    EXPECT_FALSE(DescribeStatusBar(nullptr, lines, error));
    EXPECT_EQ(error, "there is no main window");
    EXPECT_FALSE(DescribeMenuBar(nullptr, lines, error));
    EXPECT_EQ(error, "there is no main window");
    EXPECT_TRUE(lines.empty());
}

}  // namespace
