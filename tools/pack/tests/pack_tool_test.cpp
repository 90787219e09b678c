// dashport-pack as its users run it: exit statuses, messages and packages that unpack
// byte-exact.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/registry.h"
#include "support/package_key.h"
#include "support/settings_key.h"
#include "support/tests/package_maker.h"
#include "support/tests/temp_root.h"

// Passed to posix_spawn so that the tool runs with this process's environment, including the
// DASHPORT_ROOT set in SetUp.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using package_maker::FileBytes;
using package_maker::Pattern;
using package_maker::ReadTree;
using package_maker::Tree;

struct Outcome {
    // Stays -1 when the spawn fails or the tool does not exit normally.
    int status = -1;
    std::string out, err;
};

class PackTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The tool runs as a separate program from the build tree.
        const char* build = std::getenv("DASHPORT_BUILD_DIR");
        ASSERT_TRUE(build) << "run through CTest";
        program = std::string(build) + "/bin/dashport-pack";
        // The tool's own root is the test's.
        setenv("DASHPORT_ROOT", root.path().c_str(), 1);
        // Each test starts with the source tree and a fresh key pair made by the tool itself.
        for (const auto& [path, content] : source) {
            fs::create_directories((fs::path(src) / path).parent_path());
            std::ofstream(fs::path(src) / path, std::ios::binary) << content;
        }
        ASSERT_EQ(run({"keygen", privateKey, publicKey}).status, 0);
    }
    void TearDown() override { unsetenv("DASHPORT_ROOT"); }

    // Runs the tool with args as argv after the program path. stdout and stderr go to files in the
    // test root, are truncated on each run and are read back afterwards.
    Outcome run(std::vector<std::string> args) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // argv points into args, which lives until the spawn returns.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string out = root / "stdout", err = root / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        Outcome result;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = FileBytes(out);
        result.err = FileBytes(err);
        return result;
    }

    // root comes first because the paths below are initialized from it, in declaration order.
    TempRoot root;
    std::string program;
    std::string src = root / "src";
    std::string package = root / "info.tsc";
    std::string out = root / "out";
    std::string privateKey = root / "package.key";
    std::string publicKey = root / "package.pub";
    // The tree covers an empty file, a file exactly one chunk long, one spanning several chunks, a
    // subfolder and a non-ASCII name.
    Tree source = {{"pushInfo.html", "<html>pushed</html>"},
                   {"empty", ""},
                   {"k1", Pattern(1024, 1)},
                   {"k8", Pattern(8192, 2)},
                   {"pictures/big.bin", Pattern(70001, 3)},
                   {"pictures/Oberfläche.txt", "umlaut"}};
};

TEST_F(PackTool, KeygenWritesTheTwoBlobs) {
    EXPECT_EQ(FileBytes(privateKey).size(), 308u);
    EXPECT_EQ(FileBytes(publicKey).size(), 84u);
    // Masking with perms::all compares only the permission bits: owner read and write, nothing
    // else.
    EXPECT_EQ(fs::status(privateKey).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PackTool, EncryptedPackagesUnpackByteExact) {
    ASSERT_EQ(run({"build", src, package, "--public", publicKey}).status, 0);
    // Nothing of the content is readable in the package.
    EXPECT_EQ(FileBytes(package).find("<html>pushed"), std::string::npos);
    Outcome extracted = run({"extract", package, out, "--key", privateKey});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    Tree unpacked = ReadTree(out);
    // The extracted tree also holds the session stream as a file; erase returning 1 shows it was
    // there before the rest is compared.
    EXPECT_EQ(unpacked.erase("session"), 1u);
    EXPECT_EQ(unpacked, package_maker::WithFolders(source));
}

TEST_F(PackTool, PlainPackagesUnpackByteExactAndAStorageAlone) {
    ASSERT_EQ(run({"build", src, package, "--plain"}).status, 0);
    // A plain package extracts even when a private key is given.
    ASSERT_EQ(run({"extract", package, out, "--key", privateKey}).status, 0);
    EXPECT_EQ(ReadTree(out), package_maker::WithFolders(source));
    // --storage pictures unpacks the contents of that storage directly into the target folder.
    ASSERT_EQ(run({"extract", package, root / "pictures", "--storage", "pictures"}).status, 0);
    EXPECT_EQ(ReadTree(root / "pictures"),
              (Tree{{"big.bin", Pattern(70001, 3)}, {"Oberfläche.txt", "umlaut"}}));
}

TEST_F(PackTool, ExtractUsesTheRootsPackageKey) {
    ASSERT_EQ(run({"build", src, package, "--public", publicKey}).status, 0);
    // With no key file named in the root's settings, extraction fails with the code that
    // DescribeResult explains as a session key that does not unwrap.
    Outcome noKey = run({"extract", package, out});
    EXPECT_EQ(noKey.status, 1);
    EXPECT_NE(noKey.err.find("0x80004005"), std::string::npos) << noKey.err;
    // Naming the private key file in the machine settings, under the component's key, lets extract
    // succeed without --key.
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::createKey(platform::registry::Root::LocalMachine,
                                            ComponentKeyPath(kComponentOberflaeche), key),
              platform::registry::Status::Ok);
    ASSERT_EQ(platform::registry::setValue(key, kPackageKeyFileValue,
                                           platform::registry::Value::string(privateKey)),
              platform::registry::Status::Ok);
    EXPECT_EQ(run({"extract", package, out}).status, 0);
    EXPECT_EQ(ReadTree(out)["pushInfo.html"], "<html>pushed</html>");
}

TEST_F(PackTool, ListShowsSizesAndEncryption) {
    ASSERT_EQ(run({"build", src, package, "--public", publicKey}).status, 0);
    Outcome listed = run({"list", package});
    EXPECT_EQ(listed.status, 0);
    // In the package's own order: shorter names first.
    EXPECT_EQ(listed.out,
              "        1024  encrypted  k1\n"
              "        8192  encrypted  k8\n"
              "           0  encrypted  empty\n"
              "          80  key        session\n"
              "           -  folder     pictures/\n"
              "       70001  encrypted  pictures/big.bin\n"
              "           6  encrypted  pictures/Oberfläche.txt\n"
              "          19  encrypted  pushInfo.html\n");
}

TEST_F(PackTool, HashFilesAreWrittenAndChecked) {
    std::string page = fs::path(src) / "pushInfo.html";
    std::string hash = root / "pushInfo.md5";
    ASSERT_EQ(run({"md5", page, hash}).status, 0);
    // Twenty bytes: the 4-byte length and the 16-byte value, as the md5 help text says.
    EXPECT_EQ(FileBytes(hash).size(), 20u);
    EXPECT_EQ(run({"check-md5", hash, page}).status, 0);
    // The empty file's hash differs, and a missing hash file also gives 1.
    EXPECT_EQ(run({"check-md5", hash, fs::path(src) / "empty"}).status, 1);
    EXPECT_EQ(run({"check-md5", root / "absent.md5", page}).status, 1);
}

TEST_F(PackTool, BadInputGetsAMessageAndAStatus) {
    ASSERT_EQ(run({"build", src, package, "--public", publicKey}).status, 0);
    std::string truncated = root / "truncated.key", other = root / "other.key";
    // The first 200 bytes of a valid private blob, so loading it fails as truncated.
    std::ofstream(truncated, std::ios::binary) << FileBytes(privateKey).substr(0, 200);
    // A second key pair, whose private half cannot unwrap this package's session key.
    ASSERT_EQ(run({"keygen", other, root / "other.pub"}).status, 0);
    std::ofstream(root / "text.tsc") << "just text";
    fs::create_directories(root / "clash");
    std::ofstream(fs::path(root / "clash") / "session") << "x";
    fs::create_directories(root / "long");
    // A 32-character name, one over the limit.
    std::ofstream(fs::path(root / "long") / std::string(32, 'n')) << "x";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    std::vector<Case> cases = {
        {{"extract", root / "text.tsc", out, "--key", privateKey}, 1, "0x80030050"},
        {{"extract", root / "absent.tsc", out, "--key", privateKey}, 1, "0x80030002"},
        {{"extract", package, out, "--key", truncated}, 1, "truncated"},
        {{"extract", package, out, "--key", publicKey}, 1, "holds a public key"},
        {{"extract", package, out, "--key", other}, 1, "0x80004005"},
        {{"build", src, root / "x.tsc", "--public", privateKey}, 1, "holds a private key"},
        {{"build", root / "clash", root / "x.tsc", "--plain"}, 1, "named session"},
        {{"build", root / "long", root / "x.tsc", "--plain"}, 1, "31 characters"},
        {{"build", root / "absent", root / "x.tsc", "--plain"}, 1, "not a folder"},
        {{"build", src, root / "x.tsc"}, 2, "either --public"},
        {{"list", root / "text.tsc"}, 1, "not a compound file"},
        {{"extract", package}, 2, "usage"},
        {{"extract", package, out, "--key"}, 2, "usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{}, 2, "usage"},
    };
    for (const Case& c : cases) {
        Outcome outcome = run(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(outcome.status, c.status) << shown << " " << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << shown << ": " << outcome.err;
    }
    // None of the failed builds leaves x.tsc behind.
    EXPECT_FALSE(fs::exists(root / "x.tsc"));
}

TEST_F(PackTool, EverySubcommandHasHelp) {
    for (const char* command : {"keygen", "build", "extract", "list", "md5", "check-md5"}) {
        Outcome help = run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        // rfind at position 0 checks that the output starts with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: dashport-pack ") + command, 0), 0u) << command;
    }
}

}  // namespace
