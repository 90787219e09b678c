// A new root gets the package key installed and named in its machine settings.

#include "host/root_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/registry/registry.h"
#include "platform/system/roots.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

// Registry path under LocalMachine where the component's PackageKeyFile value is read and written.
constexpr const char* kComponentKey = "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite\\Oberfläche";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RootSetup : public ::testing::Test {
protected:
    // The root is per process. The shipped key file sits beside it in the temp directory, outside
    // the root.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dashport-root-setup-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        platform::setRoot(root_);
        // The test's shipped key is 308 bytes of one repeated value, the same size checked for the
        // real file below.
        std::ofstream(shipped_, std::ios::binary) << std::string(308, '\x07');
    }
    void TearDown() override {
        // The root is reset to an empty path so nothing later points at the removed directory.
        platform::setRoot({});
        fs::remove_all(root_);
        fs::remove(shipped_);
    }

    fs::path root_;
    std::string shipped_ = (fs::temp_directory_path() / "dashport-shipped.key").string();
};

// The copy must go into Tamsuite under the machine root, match the shipped file byte for byte, and
// have mode 0600: read and write for the owner, nothing for group or others.
TEST_F(RootSetup, ThePackageKeyIsInstalledOwnerOnlyAndNamed) {
    ASSERT_TRUE(InstallPackageKey(shipped_));
    auto named = reg::readString(reg::Root::LocalMachine, kComponentKey, "PackageKeyFile");
    ASSERT_TRUE(named);
    EXPECT_EQ(fs::path(*named).parent_path(), platform::machineRoot() / "Tamsuite");
    EXPECT_EQ(Bytes(*named), Bytes(shipped_));
    struct stat info {};
    ASSERT_EQ(::stat(named->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// An existing PackageKeyFile value is left as it is and no package.key is written, yet
// InstallPackageKey still reports success.
TEST_F(RootSetup, AKeyFileNamedAlreadyIsKept) {
    reg::Key key;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, kComponentKey, key), reg::Status::Ok);
    ASSERT_EQ(reg::setValue(key, "PackageKeyFile", reg::Value::string("/etc/own.key")),
              reg::Status::Ok);
    ASSERT_TRUE(InstallPackageKey(shipped_));
    EXPECT_EQ(reg::readString(reg::Root::LocalMachine, kComponentKey, "PackageKeyFile"),
              "/etc/own.key");
    EXPECT_FALSE(fs::exists(platform::machineRoot() / "Tamsuite" / "package.key"));
}

TEST_F(RootSetup, AMissingShippedKeyIsAFailure) {
    // The shipped file is missing, so the install fails and writes no PackageKeyFile value.
    EXPECT_FALSE(InstallPackageKey((root_ / "absent.key").string()));
    EXPECT_FALSE(reg::readString(reg::Root::LocalMachine, kComponentKey, "PackageKeyFile"));
}

// The build directory comes from DASHPORT_BUILD_DIR, which the assertion message expects CTest to
// set. The real key must be 308 bytes and start with the given 12-byte header.
TEST(ShippedPackageKey, IsAPrivateKeyBlobBesideThePrograms) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    ASSERT_TRUE(build) << "run through CTest";
    std::string key = Bytes(fs::path(build) / "bin" / "dashport-package.key");
    ASSERT_EQ(key.size(), 308u);
    // The explicit length of 12 is needed because the literal contains NUL bytes, which would end
    // a plain C string early.
    EXPECT_EQ(key.substr(0, 12), std::string("\x07\x02\0\0\0\xa4\0\0RSA2", 12));
}

}  // namespace
