// Whole-process timing against named peers, each run on the same bytes:
//   unpacking a 100 MB encrypted package (ExtractPackage) against OpenSSL's RC4
//   (`openssl enc -d -rc4` with the legacy provider) decrypting that package's stream;
//     goal: at least 0.8 of the peer's throughput, peak memory under 16 MB;
//   CheckMd5 of a 1 GB file against `md5sum`; goal: at least 0.95 of its throughput.
// Each side runs as its own process, best of three, warm page cache. Peak memory is the
// unpacking process's high-water mark, and its growth over the process's size before it
// started unpacking (the libraries of the platform are loaded by then).

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crypto/context.h"
#include "platform/crypto/key_blob.h"
#include "platform/storage/storage_writer.h"
#include "platform/system/roots.h"
#include "support/file_hash.h"
#include "support/package.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace crypto = platform::crypto;

constexpr size_t kPackageBytes = 100u << 20;
constexpr size_t kHashFileBytes = 1u << 30;
constexpr int kRounds = 3;

// VmRSS or VmHWM of this process in KiB.
long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// Child modes: the measured work in a process of its own.
int Unpack(const char* package, const char* folder, const char* keyFile) {
    std::ifstream in(keyFile, std::ios::binary);
    std::vector<uint8_t> key((std::istreambuf_iterator<char>(in)), {});
    long before = StatusKib("VmRSS:");
    HRESULT hr = ExtractPackageWithKey(package, "", folder, key);
    std::printf("%ld %ld\n", before, StatusKib("VmHWM:"));
    return hr == S_OK ? 0 : 1;
}

// Seconds of the fastest of kRounds runs of the program; its standard output in `output`.
double Time(std::vector<std::string> args, std::string* output = nullptr) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string out = (fs::temp_directory_path() / "dashport-bench-stdout").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) {
            std::fprintf(stderr, "%s failed\n", args[0].c_str());
            return -1;
        }
        best = std::min(best, seconds);
        if (output) {
            std::ifstream text(out);
            output->assign(std::istreambuf_iterator<char>(text), {});
        }
    }
    return best;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Content(size_t size) {
    std::vector<uint8_t> data(size);
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data[i] = uint8_t(state);
    }
    return data;
}

// The package: one 100 MB stream, encrypted with a known session key, and that stream's bytes
// alone for the peer.
bool MakePackage(const fs::path& folder, std::string& rc4KeyHex) {
    auto rsa = crypto::RsaKey::generate(512);
    std::vector<uint8_t> keyBytes = {0x11, 0x22, 0x33, 0x44, 0x55};
    auto session = crypto::Key::session(crypto::CALG_RC4, keyBytes, false);
    std::vector<uint8_t> blob;
    if (!rsa || !session || FAILED(crypto::wrapSessionKey(*session, *rsa, blob))) return false;
    WriteFile(folder / "package.key", crypto::buildRsaKeyBlob(rsa->parts(), true));
    std::vector<uint8_t> sessionStream = {uint8_t(blob.size()), 0, 0, 0};
    sessionStream.insert(sessionStream.end(), blob.begin(), blob.end());

    std::vector<uint8_t> data = Content(kPackageBytes);
    session->encrypt(true, data.data(), data.size());
    WriteFile(folder / "stream.rc4", data);
    std::unique_ptr<platform::storage::StorageWriter> root;
    std::unique_ptr<platform::storage::StreamWriter> stream;
    if (FAILED(platform::storage::StorageWriter::create((folder / "big.tsc").string(), root)) ||
        FAILED(root->createStream("session", stream)) ||
        FAILED(stream->write(sessionStream.data(), sessionStream.size())) ||
        FAILED(stream->close()) || FAILED(root->createStream("content.bin", stream)) ||
        FAILED(stream->write(data.data(), data.size())) || FAILED(stream->close()) ||
        FAILED(root->commit()))
        return false;
    // The 40-bit key followed by its 11 zero salt bytes, as the provider uses it.
    char hex[3];
    rc4KeyHex.clear();
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", i < 5 ? keyBytes[i] : 0);
        rc4KeyHex += hex;
    }
    return true;
}

void Report(const char* what, double ours, double peer, size_t bytes, double goal) {
    double mb = double(bytes) / (1 << 20);
    double ratio = peer / ours;
    std::printf("%-34s %8.1f MB/s   peer %8.1f MB/s   ratio %.2f (goal >= %.2f) %s\n", what,
                mb / ours, mb / peer, ratio, goal, ratio >= goal ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--unpack") == 0)
        return Unpack(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "--check-md5") == 0)
        return CheckMd5(argv[2], argv[3]) ? 0 : 1;

    std::string pattern = (fs::temp_directory_path() / "dashport-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    fs::path folder = pattern;
    setenv("DASHPORT_ROOT", (folder / "root").c_str(), 1);
    std::string self = platform::hostExecutable();
    int status = 0;

    std::string keyHex;
    if (!MakePackage(folder, keyHex)) {
        std::fprintf(stderr, "cannot make the package\n");
        return 1;
    }
    fs::create_directory(folder / "out");
    std::string memory;
    double ours = Time({self, "--unpack", (folder / "big.tsc").string(), (folder / "out").string(),
                        (folder / "package.key").string()},
                       &memory);
    double peer = Time({"openssl", "enc", "-d", "-rc4", "-provider", "legacy", "-provider",
                        "default", "-nosalt", "-K", keyHex, "-in", (folder / "stream.rc4").string(),
                        "-out", (folder / "peer.bin").string()});
    if (ours < 0 || peer < 0) return 1;
    if (fs::file_size(folder / "out" / "content.bin") != kPackageBytes) {
        std::fprintf(stderr, "the package did not unpack\n");
        return 1;
    }
    Report("unpack 100 MB encrypted package", ours, peer, kPackageBytes, 0.8);
    long before = 0, peak = 0;
    std::sscanf(memory.c_str(), "%ld %ld", &before, &peak);
    std::printf(
        "%-34s peak %.1f MB (goal < 16 MB: %s); %.1f MB of it before unpacking began "
        "(the process with its libraries), %.1f MB added by unpacking\n",
        "unpack memory", peak / 1024.0, peak < 16 * 1024 ? "met" : "NOT MET", before / 1024.0,
        (peak - before) / 1024.0);
    fs::remove_all(folder / "out");
    fs::remove(folder / "peer.bin");
    fs::remove(folder / "stream.rc4");

    WriteFile(folder / "big.bin", Content(kHashFileBytes));
    if (!WriteMd5File((folder / "big.bin").string(), (folder / "big.md5").string())) return 1;
    peer = Time({"md5sum", (folder / "big.bin").string()});
    ours =
        Time({self, "--check-md5", (folder / "big.md5").string(), (folder / "big.bin").string()});
    if (ours < 0 || peer < 0)
        status = 1;
    else
        Report("CheckMd5 of 1 GB", ours, peer, kHashFileBytes, 0.95);

    fs::remove_all(folder);
    return status;
}
