/*
 * Exercises BarButton against the skin library inside a host window from the shared fixture. The
 * tests check that a bar button takes the size of its pictures and shows the normal, hover and
 * pressed pictures as the pointer moves, presses and releases, with one command carrying its
 * identifier after release. They also check that a button whose pictures are missing leaves the
 * window untouched, and that pictures can be read from BMP files in a folder given at takeover.
 */
#include "skin/bar_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/user/controls/button.h"
#include "platform/user/messaging.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

namespace headless = platform::display::headless;
namespace gdi = platform::gdi;
namespace user = platform::user;
using testing::bitmapPixel;

// A 24-bit BMP file of one colour.
void writeBmp(const std::filesystem::path& path, int width, int height, COLORREF colour) {
    // Each pixel row is padded to a multiple of 4 bytes: width 24 gives 72, already aligned, while
    // width 5 would give 15, rounded up to 16.
    const int stride = (width * 3 + 3) & ~3;
    // The 54-byte header is the 14-byte file header followed by the 40-byte info header.
    std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * height, 0);
    auto put = [&file](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = (value >> (8 * i)) & 0xFF;
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    // A positive height means rows are stored bottom-up, which makes no difference for a single
    // colour.
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &file[54 + static_cast<size_t>(y) * stride + x * 3];
            // BMP stores each pixel as blue, green, red.
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

class BarButtonTest : public testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host_ = Host(400, 200);
    }
    HWND Button(const char* text) {
        // The creation rectangle gives a button 30 wide and 20 high, the size the missing-picture
        // test expects to stay unchanged.
        return Control(host_, WC_BUTTON, text, WS_CLIPSIBLINGS, {30, 40, 60, 60}, 1);
    }
    HWND host_ = nullptr;
};

TEST_F(BarButtonTest, TakesTheSizeOfItsPicturesAndShowsThemByState) {
    HWND hwnd = Button("Verbinden#CONNECT");
    BarButton button;
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary()));
    gdi::UniqueBitmap normal(gdi::loadBitmap(testing::skinLibrary(), "CONNECT_A"));
    gdi::UniqueBitmap hover(gdi::loadBitmap(testing::skinLibrary(), "CONNECT_O"));
    gdi::UniqueBitmap pressed(gdi::loadBitmap(testing::skinLibrary(), "CONNECT_C"));
    EXPECT_EQ(ClientSize(hwnd),
              gdi::bitmapSize(
                  gdi::UniqueBitmap(gdi::loadBitmap(testing::skinLibrary(), "CONNECT_I")).get()));
    // Each check is made at a point where the two pictures differ, so the pixel read shows which
    // of them is drawn.
    const POINT p = FirstDifference(normal.get(), hover.get());
    ASSERT_GE(p.x, 0);
    EXPECT_EQ(Pixel(hwnd, p.x, p.y), bitmapPixel(normal.get(), p.x, p.y));
    headless::mouseMove(hwnd, {p.x, p.y});
    // Lets the queued messages and paints run before the pixel is read.
    user::runUntilIdle();
    EXPECT_EQ(Pixel(hwnd, p.x, p.y), bitmapPixel(hover.get(), p.x, p.y));
    headless::mouseDown(hwnd, {p.x, p.y});
    user::runUntilIdle();
    EXPECT_EQ(button.CurrentState(), BarButton::kPressed);
    const POINT q = FirstDifference(hover.get(), pressed.get());
    ASSERT_GE(q.x, 0);
    EXPECT_EQ(Pixel(hwnd, q.x, q.y), bitmapPixel(pressed.get(), q.x, q.y));
    // Released over the button: exactly one command must follow, and its low word is the control's
    // identifier 1.
    headless::mouseUp(hwnd, {p.x, p.y});
    user::runUntilIdle();
    ASSERT_EQ(testing::hostLog().commands.size(), 1u);
    EXPECT_EQ(LOWORD(testing::hostLog().commands[0].wParam), 1);
}

TEST_F(BarButtonTest, WithoutItsPicturesItStaysAPlainButton) {
    HWND hwnd = Button("Fehlt#NO_SUCH_PICTURE");
    const auto procBefore = user::getWindowLong(hwnd, GWLP_WNDPROC);
    BarButton button;
    // A refused takeover must leave everything as it was: no window on the object, the push-button
    // type, the same procedure and the same size.
    EXPECT_FALSE(button.TakeOver(hwnd, testing::skinLibrary()));
    EXPECT_EQ(button.Window(), nullptr);
    EXPECT_EQ(user::getWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(user::getWindowLong(hwnd, GWLP_WNDPROC), procBefore);
    EXPECT_EQ(ClientSize(hwnd), (SIZE{30, 20}));
}

TEST_F(BarButtonTest, PicturesFromAFolder) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("dashport-bar-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Four 24 by 18 pictures, each a distinct grey, one per letter, so a single pixel shows which
    // file was drawn. The process id in the folder name keeps separate runs apart.
    const COLORREF colours[] = {RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30), RGB(40, 40, 40)};
    const char letters[] = "IAOC";
    for (int i = 0; i < 4; ++i)
        writeBmp(folder / (std::string("PARTNER_") + letters[i] + ".bmp"), 24, 18, colours[i]);
    HWND hwnd = Button("Partner#PARTNER#5#6");
    BarButton button;
    // The folder ends in a separator because the picture names are appended to it directly.
    ASSERT_TRUE(button.TakeOver(hwnd, testing::skinLibrary(), folder.string() + "/"));
    EXPECT_EQ(ClientSize(hwnd), (SIZE{24, 18}));
    // Enabled, the button shows the "A" file's colour; once disabled it shows the "I" file's
    // colour.
    EXPECT_EQ(Pixel(hwnd, 3, 3), colours[1]);
    user::enableWindow(hwnd, false);
    EXPECT_EQ(Pixel(hwnd, 3, 3), colours[0]);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace skin
