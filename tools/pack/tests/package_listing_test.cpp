/*
 * Tests ListPackage directly on packages that package_maker builds. Names renamed to hold a NUL, a
 * newline or "../" must each stay on one line, and an open failure is returned unchanged with
 * nothing printed.
 */
#include "tools/pack/package_listing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/storage/storage.h"
#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

namespace {

TEST(PackageListing, NamesThatAreNoFileNamesAreShownOnOneLine) {
    TempRoot root;
    std::string package = root / "odd.tsc";
    ASSERT_TRUE(package_maker::MakePackage(package, {{"A1", "x"}, {"A2/inner", "yz"}}));
    // The explicit length keeps the embedded NUL, where conversion from the bare literal would
    // stop at it.
    ASSERT_TRUE(package_maker::RenameElement(package, "A1", std::u16string(u"nul\0\n", 5)));
    ASSERT_TRUE(package_maker::RenameElement(package, "A2", u"../up"));
    std::ostringstream out;
    ASSERT_EQ(ListPackage(package, out), S_OK);
    EXPECT_EQ(out.str(),
              "           1  plain      nul\\x00\\x0a\n"
              "           -  folder     ../up/\n"
              "           2  plain      ../up/inner\n");
}

TEST(PackageListing, OpenErrorsAreTheResult) {
    TempRoot root;
    std::ostringstream out;
    // The open error itself is the result, and no line is written.
    EXPECT_EQ(ListPackage(root / "absent.tsc", out), platform::storage::STG_E_FILENOTFOUND);
    EXPECT_EQ(DescribeResult(platform::storage::STG_E_FILENOTFOUND), "no such file");
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
