// Bitmaps and icons from a resource library: the fixture library built from
// platform/resources/tests/data/fixture.rc, whose pictures make_pictures.py describes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/tests/canvas.h"
#include "platform/system/library.h"

namespace platform::gdi::testing {
namespace {

// The library is loaded once per suite and shared by every test through the static library_.
class ResourceLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* build = std::getenv("DASHPORT_BUILD_DIR");
        // The fixture library is looked up in the lib folder under this build folder.
        ASSERT_NE(build, nullptr) << "DASHPORT_BUILD_DIR names the build folder";
        std::string error;
        // load writes the reason for a failure into error, which the assertion below prints.
        library_ = std::make_unique<Library>(Library::load(
            (std::filesystem::path(build) / "lib" / "fixture_resources.so").string(), &error));
        ASSERT_TRUE(library_->isLoaded()) << error;
    }
    // Releases the library after the last test of the suite.
    static void TearDownTestSuite() { library_.reset(); }

    static inline std::unique_ptr<Library> library_;
};

TEST_F(ResourceLibrary, BitmapsLoadByNumberOrNameAndDropAlpha) {
    UniqueBitmap numbered(loadBitmap(*library_, 242));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(bitmapSize(numbered.get()), (SIZE{3, 2}));
    // Pixels are read back through a memory DC that holds the loaded bitmap.
    BitmapDC dc(numbered.get());
    EXPECT_EQ(getPixel(dc.get(), 0, 0), kRed);
    EXPECT_EQ(getPixel(dc.get(), 2, 0), kBlue);
    EXPECT_EQ(getPixel(dc.get(), 1, 1), kBlack);
    EXPECT_EQ(getPixel(dc.get(), 2, 1), kGrey);

    // A 32-bit picture with alpha: bitmaps are opaque, a transparent pixel keeps its colour.
    UniqueBitmap named(loadBitmap(*library_, "top_down"));
    ASSERT_NE(named, nullptr);
    BitmapDC namedDC(named.get());
    // The pixel's alpha is dropped, but its stored colour is kept as it is.
    EXPECT_EQ(getPixel(namedDC.get(), 0, 1), RGB(0x77, 0x88, 0x99));

    // An unknown name gives null rather than an empty bitmap.
    EXPECT_EQ(loadBitmap(*library_, "MISSING"), nullptr);
}

TEST_F(ResourceLibrary, IconsKeepTheirTransparency) {
    // Asking for size 3 gives the 3x3 image of the icon.
    UniqueIcon small(loadIcon(*library_, "CHECK", 3));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(iconSize(small.get()), (SIZE{3, 3}));
    Canvas canvas(8, 4);
    UniqueBrush grey(createSolidBrush(kGrey));
    fillRect(canvas.dc(), {0, 0, 8, 4}, grey.get());
    drawIcon(canvas.dc(), 0, 0, small.get());
    EXPECT_EQ(canvas.at(0, 0), kBlue);
    EXPECT_EQ(canvas.at(1, 1), kGrey);  // masked
    EXPECT_EQ(canvas.at(2, 2), kBlue);

    // A quarter-opaque red pixel blends with the grey below it.
    UniqueIcon large(loadIcon(*library_, "CHECK", 4));
    ASSERT_NE(large, nullptr);
    drawIcon(canvas.dc(), 4, 0, large.get());
    // A quarter of red over three quarters of grey: 255 * 0.25 + 128 * 0.75 = 159.75, rounded to
    // 160; green and blue are 0 * 0.25 + 128 * 0.75 = 96.
    EXPECT_EQ(canvas.at(4, 0), RGB(160, 96, 96));
    EXPECT_EQ(canvas.at(5, 0), kGreen);

    // An icon name the library lacks gives null.
    EXPECT_EQ(loadIcon(*library_, "NONE", 16), nullptr);
}

}  // namespace
}  // namespace platform::gdi::testing
