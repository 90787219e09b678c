/*
 * Checks Library against fixture shared objects from the build tree. A load returns a handle with
 * its path and symbol lookup, runs the fixture's attach entry once per process and its detach only
 * when the last handle is unloaded, and fails and unloads when attach refuses. Bare names are
 * searched beside the platform library, or first beside the module holding a given address. The
 * fixtures report attach and detach through debug output, which the fixture collects in `lines`;
 * modulePath and moduleFolder name the file that contains an address.
 */
#include "platform/system/library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/debug_output.h"
#include "platform/system/roots.h"
#include "platform/system/tests/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string fixturePath(const std::string& name) {
    // canonical resolves links so these paths compare equal to Library::path; without the build
    // folder the result is empty.
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return build ? fs::canonical(fs::path(build) / "lib" / name).string() : std::string();
}

bool isInProcess(const std::string& path) {
    // RTLD_NOLOAD returns a handle only for an object already loaded, never loading it; the handle
    // is closed to drop the reference it added.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CTest sets DASHPORT_BUILD_DIR; without it the fixtures cannot be found.
        ASSERT_NE(std::getenv("DASHPORT_BUILD_DIR"), nullptr) << "run through CTest";
        // TearDown removes the capture because the callback refers to this fixture's `lines`.
        setDebugOutputCapture([this](std::string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override { setDebugOutputCapture(nullptr); }
    std::vector<std::string> lines;
};

TEST_F(LibraryTest, LoadsRunsAttachAndDetachOncePerProcess) {
    const std::string path = fixturePath("fixture_attach_ok.so");
    std::string error;
    Library first = Library::load(path, &error);
    ASSERT_TRUE(first.isLoaded()) << error;
    EXPECT_EQ(first.path(), path);
    auto answer = reinterpret_cast<int (*)()>(first.symbol("FixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(first.symbol("NoSuchEntry"), nullptr);

    Library second = Library::load(path);
    ASSERT_TRUE(second.isLoaded());
    // The second load of the same path adds no attach line, so attach ran once.
    EXPECT_EQ(lines, (std::vector<std::string>{"attach_ok: attach"}));
    first.unload();
    EXPECT_FALSE(first.isLoaded());
    // Unloading one of two handles does not detach.
    EXPECT_EQ(lines.size(), 1u);
    second.unload();
    EXPECT_EQ(lines, (std::vector<std::string>{"attach_ok: attach", "attach_ok: detach"}));
    EXPECT_FALSE(isInProcess(path));
}

TEST_F(LibraryTest, RefusedAttachFailsTheLoadAndUnloads) {
    const std::string path = fixturePath("fixture_attach_refuse.so");
    std::string error;
    Library library = Library::load(path, &error);
    EXPECT_FALSE(library.isLoaded());
    // The error names the entry point that refused, and the attach line shows it ran before the
    // load failed.
    EXPECT_NE(error.find("DashportProcessAttach"), std::string::npos) << error;
    EXPECT_EQ(lines, (std::vector<std::string>{"attach_refuse: attach"}));
    EXPECT_FALSE(isInProcess(path));
}

TEST_F(LibraryTest, BareNameIsFoundBesideThePlatformLibrary) {
    // No folder is given; the test expects the search beside the platform library to find the
    // build's fixture.
    Library library = Library::load("fixture_attach_ok.so");
    ASSERT_TRUE(library.isLoaded());
    EXPECT_EQ(library.path(), fixturePath("fixture_attach_ok.so"));
}

TEST_F(LibraryTest, BareNameIsFoundBesideTheGivenModuleFirst) {
    testing::TempFolder temp;
    fs::copy_file(fixturePath("fixture_attach_ok.so"), temp.path() / "anchor.so");
    fs::copy_file(fixturePath("fixture_attach_ok.so"), temp.path() / "beside.so");
    Library anchor = Library::load((temp.path() / "anchor.so").string());
    ASSERT_TRUE(anchor.isLoaded());
    const void* insideAnchor = anchor.symbol("FixtureAnswer");
    // The folder is canonical and ends in "/", so the temporary folder's own path is canonicalised
    // to compare.
    EXPECT_EQ(moduleFolder(insideAnchor), fs::canonical(temp.path()).string() + "/");

    std::string error;
    // The temporary folder is on no search path, so without the anchor address "beside.so" is not
    // found.
    EXPECT_FALSE(Library::load("beside.so", &error).isLoaded());
    EXPECT_FALSE(error.empty());
    Library beside = Library::load("beside.so", &error, insideAnchor);
    ASSERT_TRUE(beside.isLoaded()) << error;
    EXPECT_EQ(beside.path(), fs::canonical(temp.path() / "beside.so").string());
}

TEST_F(LibraryTest, MissingLibraryReportsWhy) {
    std::string error;
    EXPECT_FALSE(Library::load("fixture_missing.so", &error).isLoaded());
    EXPECT_NE(error.find("fixture_missing.so"), std::string::npos) << error;
    // An empty name fails and still fills in the error.
    EXPECT_FALSE(Library::load("", &error).isLoaded());
    EXPECT_FALSE(error.empty());
}

TEST_F(LibraryTest, MovedLibraryUnloadsOnce) {
    Library moved;
    {
        Library original = Library::load(fixturePath("fixture_attach_ok.so"));
        ASSERT_TRUE(original.isLoaded());
        // Move assignment: original's destructor at the end of the block must not unload what
        // moved now owns.
        moved = std::move(original);
    }
    EXPECT_TRUE(moved.isLoaded());
    EXPECT_EQ(lines.size(), 1u);
    // Assigning an empty Library releases the moved handle, which runs detach once.
    moved = Library();
    EXPECT_EQ(lines, (std::vector<std::string>{"attach_ok: attach", "attach_ok: detach"}));
}

TEST(ModulePath, NamesTheExecutableAndItsFolder) {
    // A static object lies inside the test executable, so its module is the running executable.
    static const int insideExecutable = 0;
    EXPECT_EQ(modulePath(&insideExecutable), hostExecutable());
    std::string folder = moduleFolder(&insideExecutable);
    // The tests expect their executables in the build's bin folder.
    EXPECT_TRUE(folder.ends_with("/bin/")) << folder;
    // A null address names no module and gives an empty string.
    EXPECT_EQ(modulePath(nullptr), "");
}

}  // namespace
}  // namespace platform
