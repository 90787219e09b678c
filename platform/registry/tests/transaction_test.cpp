// Transactions: a run of writes reaches each hive file in one atomic replacement, or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/tests/registry_root.h"

namespace platform::registry {
namespace {

constexpr Root kCR = Root::ClassesRoot;
constexpr Root kCU = Root::CurrentUser;
constexpr Root kLM = Root::LocalMachine;
constexpr Root kRoots[] = {kCR, kCU, kLM};

const std::set<std::string> kRegistryFiles = {"HKCR.reg",      "HKCR.reg.lock", "HKCU.reg",
                                              "HKCU.reg.lock", "HKLM.reg",      "HKLM.reg.lock"};

class RegistryTransaction : public RegistryRootTest {
protected:
    void SetUp() override {
        RegistryRootTest::SetUp();
        // Each hive starts with a value of its own, so that every hive has a state to keep.
        for (Root root : kRoots) {
            Key key;
            ASSERT_EQ(createKey(root, "Old", key), Status::Ok);
            ASSERT_EQ(setValue(key, "V", Value::string("old")), Status::Ok);
            before_[static_cast<size_t>(root)] = readFile(hiveFile(root));
        }
    }

    // A class, a user value and a machine value written; the machine's old key taken away.
    static void writeTheRun() {
        Key key;
        ASSERT_EQ(createKey(kCR, "CLSID\\{1}\\InprocServer32", key), Status::Ok);
        ASSERT_EQ(setValue(key, "", Value::string("/lib/server.so")), Status::Ok);
        ASSERT_EQ(createKey(kCU, "Software\\Suite", key), Status::Ok);
        ASSERT_EQ(setValue(key, "Users", Value::string("Anna")), Status::Ok);
        ASSERT_EQ(createKey(kLM, "Software\\Suite", key), Status::Ok);
        ASSERT_EQ(setValue(key, "tracelevel", Value::dword(1)), Status::Ok);
        ASSERT_EQ(deleteTree(kLM, "Old"), Status::Ok);
    }

    static bool readsTheRun() {
        return readString(kCR, "CLSID\\{1}\\InprocServer32", "") == "/lib/server.so" &&
               readString(kCU, "Software\\Suite", "Users") == "Anna" &&
               readDword(kLM, "Software\\Suite", "tracelevel") == 1u &&
               readString(kLM, "Old", "V") == std::nullopt;
    }

    static bool readsTheOldState() {
        return readString(kLM, "Old", "V") == "old" &&
               readString(kCR, "CLSID\\{1}\\InprocServer32", "") == std::nullopt &&
               readString(kCU, "Software\\Suite", "Users") == std::nullopt;
    }

    // What another thread reads meanwhile: it sees only committed writes.
    static bool otherThreadReadsTheRun() {
        bool seen = false;
        std::thread([&] { seen = readsTheRun(); }).join();
        return seen;
    }

    void expectTheOldFiles(std::optional<Root> except = std::nullopt) {
        for (Root root : kRoots) {
            if (root == except) continue;
            EXPECT_EQ(readFile(hiveFile(root)), before_[static_cast<size_t>(root)])
                << rootName(root);
        }
    }

    // The files of both registry folders; a temporary file left over would show here.
    std::set<std::string> registryFiles() const {
        std::set<std::string> files;
        for (const char* side : {"machine", "user"}) {
            for (const auto& entry : std::filesystem::directory_iterator(root_ / side / "registry"))
                files.insert(entry.path().filename().string());
        }
        return files;
    }

    std::string before_[3];
};

TEST_F(RegistryTransaction, WritesReachTheFilesOnlyAtTheCommit) {
    Transaction transaction;
    writeTheRun();
    EXPECT_TRUE(readsTheRun());  // this thread sees its own writes
    EXPECT_FALSE(otherThreadReadsTheRun());
    expectTheOldFiles();

    ASSERT_EQ(transaction.commit(), Status::Ok);
    EXPECT_TRUE(otherThreadReadsTheRun());
    EXPECT_NE(readFile(hiveFile(kCR)).find("\"/lib/server.so\""), std::string::npos);
    EXPECT_EQ(readFile(hiveFile(kLM)).find("Old"), std::string::npos);
    EXPECT_EQ(registryFiles(), kRegistryFiles);
}

TEST_F(RegistryTransaction, RolledBackOrLeftUncommittedItChangesNothing) {
    {
        Transaction transaction;
        writeTheRun();
        transaction.rollback();
        EXPECT_EQ(transaction.commit(), Status::Ok);  // nothing left to commit
        EXPECT_TRUE(readsTheOldState());
    }
    {
        Transaction transaction;
        writeTheRun();
    }
    EXPECT_TRUE(readsTheOldState());
    expectTheOldFiles();
    // Writes after the transaction reach the file at once again.
    Key key;
    ASSERT_EQ(createKey(kLM, "After", key), Status::Ok);
    EXPECT_NE(readFile(hiveFile(kLM)).find("[HKEY_LOCAL_MACHINE\\After]"), std::string::npos);
}

TEST_F(RegistryTransaction, AnInnerTransactionIsPartOfTheOuterOne) {
    Transaction outer;
    Key key;
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    ASSERT_EQ(setValue(key, "Outer", Value::dword(1)), Status::Ok);
    {
        Transaction kept;
        ASSERT_EQ(setValue(key, "Kept", Value::dword(2)), Status::Ok);
        ASSERT_EQ(kept.commit(), Status::Ok);
    }
    expectTheOldFiles();  // the inner commit waits for the outer one
    {
        Transaction dropped;
        ASSERT_EQ(setValue(key, "Dropped", Value::dword(3)), Status::Ok);
        ASSERT_EQ(deleteValue(key, "Kept"), Status::Ok);
        EXPECT_EQ(readDword(kLM, "Software", "Kept"), std::nullopt);
    }
    EXPECT_EQ(readDword(kLM, "Software", "Kept"), 2u);
    EXPECT_EQ(readDword(kLM, "Software", "Dropped"), std::nullopt);

    ASSERT_EQ(outer.commit(), Status::Ok);
    std::vector<std::string> names;
    std::thread([&] {
        Key fresh;
        if (openKey(kLM, "Software", fresh) == Status::Ok) valueNames(fresh, names);
    }).join();
    EXPECT_EQ(names, (std::vector<std::string>{"Outer", "Kept"}));
}

TEST_F(RegistryTransaction, AWriteThatNoLongerAppliesFailsTheCommitAndWritesNoHive) {
    Key old;
    ASSERT_EQ(openKey(kLM, "Old", old), Status::Ok);
    Transaction transaction;
    Key key;
    ASSERT_EQ(createKey(kCR, "CLSID\\{1}", key), Status::Ok);
    ASSERT_EQ(createKey(kCU, "Software", key), Status::Ok);
    ASSERT_EQ(setValue(old, "W", Value::dword(1)), Status::Ok);
    // Meanwhile another writer takes the key away.
    std::thread([] { deleteTree(kLM, "Old"); }).join();
    const std::string machine = readFile(hiveFile(kLM));
    ASSERT_EQ(machine.find("Old"), std::string::npos);

    EXPECT_EQ(transaction.commit(), Status::NotFound);
    EXPECT_EQ(lastError(), hiveFile(kLM).string() + ": changed meanwhile by another writer");
    expectTheOldFiles(kLM);
    EXPECT_EQ(readFile(hiveFile(kLM)), machine);
    EXPECT_EQ(registryFiles(), kRegistryFiles);
}

// The writing fails for the second hive (its file would be larger than the process may write)
// after the first hive's new file is written: neither hive is replaced.
TEST_F(RegistryTransaction, AFailedWriteOfOneHiveReplacesNone) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        Transaction transaction;
        Key key;
        bool written =
            createKey(kCR, "CLSID\\{1}", key) == Status::Ok &&
            createKey(kCU, "Software", key) == Status::Ok &&
            setValue(key, "Big", Value::binary(std::vector<uint8_t>(4096, 7))) == Status::Ok;
        bool failedAsExpected = written && transaction.commit() == Status::IoError &&
                                lastError().find(hiveFile(kCU).string()) == 0;
        _exit(failedAsExpected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expectTheOldFiles();
    EXPECT_EQ(registryFiles(), kRegistryFiles);
}

}  // namespace
}  // namespace platform::registry
