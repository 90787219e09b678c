// The hive files on disk: bad files, atomic replacement, concurrent writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/reg_file.h"
#include "platform/registry/registry.h"
#include "platform/registry/tests/registry_root.h"
#include "platform/system/debug_output.h"

namespace platform::registry {
namespace {

constexpr Root kLM = Root::LocalMachine;

class HiveFile : public RegistryRootTest {};

// The fifth line of the text opens a string it never closes, so the message names that line. Reads
// see an empty hive, every write returns Malformed, the file keeps its bytes, and the capture
// holds the message exactly once although several calls met the bad file.
TEST_F(HiveFile, MalformedHiveReadsAsEmptyAndIsNeverOverwritten) {
    const std::string bad =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\Software]\n"
        "\"A\"=dword:00000001\n"
        "\"B\"=\"unterminated\n";
    writeFile(hiveFile(kLM), bad);
    std::vector<std::string> captured;
    setDebugOutputCapture([&](std::string_view text) { captured.emplace_back(text); });
    const std::string message = hiveFile(kLM).string() + ":5: unterminated string";

    Key key;
    EXPECT_EQ(openKey(kLM, "Software", key), Status::NotFound);
    EXPECT_EQ(lastError(), message);
    EXPECT_EQ(readDword(kLM, "Software", "A"), std::nullopt);
    // The root opens even though the hive reads empty, since the path "" needs no key; the write
    // through it then meets the bad file.
    ASSERT_EQ(openKey(kLM, "", key), Status::Ok);
    EXPECT_EQ(setValue(key, "C", Value::dword(2)), Status::Malformed);
    EXPECT_EQ(lastError(), message);
    Key created;
    EXPECT_EQ(createKey(kLM, "Other", created), Status::Malformed);
    EXPECT_EQ(deleteTree(kLM, "Software"), Status::Malformed);
    // Removed before comparing, so no later output is collected.
    setDebugOutputCapture(nullptr);
    EXPECT_EQ(captured, std::vector<std::string>{message + "\n"});
    EXPECT_EQ(readFile(hiveFile(kLM)), bad);

    // Repaired by hand, the hive is in use again.
    writeFile(hiveFile(kLM), bad.substr(0, bad.find("\"B\"")));
    EXPECT_EQ(readDword(kLM, "Software", "A"), 1u);
    EXPECT_EQ(setValue(key, "C", Value::dword(2)), Status::Ok);
    EXPECT_EQ(readDword(kLM, "", "C"), 2u);
}

TEST_F(HiveFile, KeyOfAnotherHiveMakesTheFileMalformed) {
    // A section under HKEY_LOCAL_MACHINE in the HKCU file fails at the text's third line, the
    // section line.
    writeFile(hiveFile(Root::CurrentUser),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n");
    Key key;
    EXPECT_EQ(createKey(Root::CurrentUser, "Software", key), Status::Malformed);
    EXPECT_EQ(lastError(), hiveFile(Root::CurrentUser).string() +
                               ":3: key \"HKEY_LOCAL_MACHINE\\Software\" is not below "
                               "HKEY_CURRENT_USER");
}

TEST_F(HiveFile, ReplacementIsAtomicAndLeavesNoTemporaryFiles) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    int snapshots = 0;
    std::string failure;  // written by the reader only
    // The reader parses the file directly, without the registry calls, again and again while 100
    // writes replace it. Each payload is 4096 copies of one byte, so a file read halfway through a
    // write would fail to parse, or show a size other than 4096, or show first and last bytes that
    // differ.
    std::thread reader([&] {
        // Only the reader touches failure until join; failed is the atomic that lets the writer
        // loop stop early.
        while (!done && failure.empty()) {
            Hive hive;
            RegFileError error;
            if (!parseRegFile(readFile(hiveFile(kLM)), rootName(kLM), hive, error)) {
                failure = "line " + std::to_string(error.line) + ": " + error.message;
            }
            const KeyNode* software = hive.find({"Software"});
            const Value* payload = software ? software->findValue("Payload") : nullptr;
            if (payload &&
                (payload->data.size() != 4096 || payload->data.front() != payload->data.back())) {
                failure = "torn payload";
            }
            ++snapshots;
        }
        failed = !failure.empty();
    });
    for (int i = 0; i < 100 && !failed; ++i) {
        EXPECT_EQ(setValue(key, "Payload", Value::binary(std::vector<uint8_t>(4096, i))),
                  Status::Ok);
    }
    done = true;
    reader.join();
    EXPECT_EQ(failure, "");
    EXPECT_GT(snapshots, 0);

    std::set<std::string> files;
    // After the writes the folder must hold only the hive and its lock file, so any temporary file
    // left behind shows up here.
    for (const auto& entry : std::filesystem::directory_iterator(hiveFile(kLM).parent_path())) {
        files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"HKLM.reg", "HKLM.reg.lock"}));
    Value value;
    ASSERT_EQ(queryValue(key, "Payload", value), Status::Ok);
    // The last write used i == 99.
    EXPECT_EQ(value, Value::binary(std::vector<uint8_t>(4096, 99)));
}

TEST_F(HiveFile, ThreadsWithTheirOwnKeysLoseNoWrite) {
    constexpr int kThreads = 4, kEach = 25;
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Shared", key), Status::Ok);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread opens the key by a lowercase path, which must match the stored
        // Software\Shared, and writes 25 names of its own; all 4 × 25 = 100 must survive, so no
        // write may replace the file with a hive missing another thread's values.
        threads.emplace_back([&, t] {
            Key own;
            if (openKey(kLM, "software\\shared", own) != Status::Ok) ++failures;
            for (int i = 0; i < kEach; ++i) {
                std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
                if (setValue(own, name, Value::dword(t * 100 + i)) != Status::Ok) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    std::vector<std::string> names;
    ASSERT_EQ(valueNames(key, names), Status::Ok);
    EXPECT_EQ(names.size(), size_t{kThreads * kEach});
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(readDword(kLM, "Software\\Shared", name), uint32_t(t * 100 + i)) << name;
        }
    }
}

TEST_F(HiveFile, TwoProcessesLoseNoWrite) {
    constexpr int kEach = 30;
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Shared", key), Status::Ok);
    // The child inherits key and writes Child0 to Child29 while the parent writes Parent0 to
    // Parent29 into the same hive file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < kEach; ++i) {
            failures += setValue(key, "Child" + std::to_string(i), Value::dword(i)) != Status::Ok;
        }
        // _exit ends the child without running exit handlers or static destructors copied from the
        // parent; its exit code reports whether any write failed.
        _exit(failures == 0 ? 0 : 1);
    }
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(setValue(key, "Parent" + std::to_string(i), Value::dword(i)), Status::Ok);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> names;
    ASSERT_EQ(valueNames(key, names), Status::Ok);
    // 2 × 30 = 60 names show that neither process lost the other's writes.
    EXPECT_EQ(names.size(), size_t{2 * kEach});
    EXPECT_EQ(readDword(kLM, "Software\\Shared", "Child29"), 29u);
}

TEST_F(HiveFile, SeesAnEditThatKeepsTheSize) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    ASSERT_EQ(setValue(key, "V", Value::string("aaaa")), Status::Ok);
    ASSERT_EQ(readString(kLM, "Software", "V"), "aaaa");
    std::string text = readFile(hiveFile(kLM));
    text.replace(text.find("aaaa"), 4, "bbbb");
    writeFile(hiveFile(kLM), text);  // in place: same inode, same size
    // The read must return the new text even though the file's inode and size are unchanged.
    EXPECT_EQ(readString(kLM, "Software", "V"), "bbbb");
}

TEST_F(HiveFile, UnusableFolderIsAnIoError) {
    const std::filesystem::path folder = root_ / "machine" / "registry";
    // A regular file where the registry folder belongs leaves the hive nowhere to be written.
    writeFile(folder, "a file where the folder belongs");
    Key key;
    EXPECT_EQ(createKey(kLM, "Software", key), Status::IoError);
    // The message must name the folder that could not be used.
    EXPECT_NE(lastError().find(folder.string()), std::string::npos) << lastError();
    EXPECT_EQ(readString(kLM, "Software", "V"), std::nullopt);
    // The failed write leaves the file in the folder's place untouched.
    EXPECT_EQ(readFile(folder), "a file where the folder belongs");
}

// Returns the permission bits, or mode_t(-1) when stat fails, which matches none of the modes the
// tests expect.
mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// A user's hive is the user's alone; machine hives are for every user of the machine to read.
TEST_F(HiveFile, UserHiveIsTheUsersAloneWhateverTheUmask) {
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        std::filesystem::remove_all(root_ / "machine");
        std::filesystem::remove_all(root_ / "user");
        // The umask is changed only around the writes and restored before ASSERT_TRUE, so a
        // failing assertion does not leave it changed for later tests.
        const mode_t previous = ::umask(mask);
        Key key;
        const bool written = createKey(Root::CurrentUser, "Software", key) == Status::Ok &&
                             createKey(Root::ClassesRoot, "CLSID", key) == Status::Ok &&
                             createKey(kLM, "Software", key) == Status::Ok;
        ::umask(previous);
        ASSERT_TRUE(written) << lastError();
        // Whatever the umask, the user hive is 0600 and its lock file has no group or other bits,
        // while machine hives are 0644, even under umask 077.
        EXPECT_EQ(modeOf(hiveFile(Root::CurrentUser)), 0600u) << "umask " << mask;
        std::filesystem::path userLock = hiveFile(Root::CurrentUser);
        userLock += ".lock";
        EXPECT_EQ(modeOf(userLock) & 077, 0u) << "umask " << mask;
        EXPECT_EQ(modeOf(hiveFile(Root::ClassesRoot)), 0644u) << "umask " << mask;
        EXPECT_EQ(modeOf(hiveFile(kLM)), 0644u) << "umask " << mask;
    }
}

TEST_F(HiveFile, AUserHiveOpenToOthersIsClosedAtItsNextWriteAMachineHiveKeepsItsMode) {
    // A hive holding only the header and a blank line.
    const std::string empty = "Windows Registry Editor Version 5.00\n\n";
    writeFile(hiveFile(Root::CurrentUser), empty);
    writeFile(hiveFile(kLM), empty);
    // The user hive is opened to others and the machine hive narrowed before any write.
    ASSERT_EQ(::chmod(hiveFile(Root::CurrentUser).c_str(), 0644), 0);
    ASSERT_EQ(::chmod(hiveFile(kLM).c_str(), 0640), 0);
    Key key;
    ASSERT_EQ(createKey(Root::CurrentUser, "Software", key), Status::Ok);
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    // After one write each, the user hive is back to 0600 and the machine hive keeps 0640.
    EXPECT_EQ(modeOf(hiveFile(Root::CurrentUser)), 0600u);
    EXPECT_EQ(modeOf(hiveFile(kLM)), 0640u);
}

}  // namespace
}  // namespace platform::registry
