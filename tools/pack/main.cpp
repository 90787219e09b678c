// dashport-pack: makes and inspects content packages and MD5 hash files.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/crypto/crypto.h"
#include "support/file_hash.h"
#include "support/package.h"
#include "tools/pack/key_files.h"
#include "tools/pack/package_builder.h"
#include "tools/pack/package_listing.h"

namespace crypto = platform::crypto;

namespace {

// Exit status for command-line mistakes, kept apart from the 1 that Fail returns for failed work.
constexpr int kUsageError = 2;

// One subcommand: main matches name against argv[1], prints usage and help, and calls run with the
// arguments after the subcommand. A negative return from run asks main to print this command's
// usage and exit with kUsageError; any other value is the exit status.
struct Command {
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(const std::vector<std::string>& arguments);
};

// Prefixes the tool's name and returns 1, so a subcommand can return the result directly as its
// exit status.
int Fail(const std::string& message) {
    std::cerr << "dashport-pack: " << message << "\n";
    return 1;
}

// Splits the arguments into positional ones and the values of the given options.
struct Parsed {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    std::string error;

    // Returns the first value given for name, or null; the pointer is valid only while this Parsed
    // and its options stay unchanged.
    const std::string* option(const std::string& name) const {
        for (const auto& [key, value] : options)
            if (key == name) return &value;
        return nullptr;
    }
    bool flag(const std::string& name) const {
        for (const auto& f : flags)
            if (f == name) return true;
        return false;
    }
};

// Anything not starting with "--" is positional, so "-x" and "-" count as positional. A valued
// option takes the next argument as its value whatever that looks like. Parsing stops at the first
// error. Example: {"a", "--key", "k", "b"} with valued {"--key"} gives positional {a, b} and
// options {(--key, k)}.
Parsed Parse(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
             const std::vector<std::string>& flags) {
    Parsed parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            parsed.positional.push_back(argument);
        } else if (std::find(valued.begin(), valued.end(), argument) != valued.end()) {
            if (i + 1 >= arguments.size()) {
                parsed.error = argument + " needs a value";
                return parsed;
            }
            parsed.options.emplace_back(argument, arguments[++i]);
        } else if (std::find(flags.begin(), flags.end(), argument) != flags.end()) {
            parsed.flags.push_back(argument);
        } else {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
    }
    return parsed;
}

int Keygen(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {}, {});
    // With no options allowed, any "--" argument is an error and leads to the usage line.
    if (!parsed.error.empty() || parsed.positional.size() != 2) return -1;
    std::string error;
    if (!WriteKeyPair(parsed.positional[0], parsed.positional[1], error)) return Fail(error);
    return 0;
}

int Build(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {"--public"}, {"--plain"});
    if (!parsed.error.empty() || parsed.positional.size() != 2) return -1;
    const std::string* publicFile = parsed.option("--public");
    // Both given or neither given make the two sides equal, which is a usage error.
    if ((publicFile != nullptr) == parsed.flag("--plain")) {
        std::cerr << "dashport-pack: give either --public PUBLIC or --plain\n";
        return -1;
    }
    std::vector<uint8_t> blob;
    std::unique_ptr<crypto::RsaKey> key;
    std::string error;
    // With --plain, key stays null and BuildPackage packs the files unencrypted.
    if (publicFile && !LoadKeyBlobFile(*publicFile, crypto::PUBLICKEYBLOB, blob, key, error))
        return Fail(error);
    if (!BuildPackage(parsed.positional[0], parsed.positional[1], key.get(), error))
        return Fail(error);
    return 0;
}

int Extract(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {"--key", "--storage"}, {});
    if (!parsed.error.empty() || parsed.positional.size() != 2) return -1;
    const std::string& package = parsed.positional[0];
    const std::string& folder = parsed.positional[1];
    const std::string* storageName = parsed.option("--storage");
    const std::string* keyFile = parsed.option("--key");
    std::vector<uint8_t> blob;
    std::unique_ptr<crypto::RsaKey> key;
    std::string error;
    // The key file is loaded here so that a bad or wrong-kind file fails early; only its raw blob
    // goes on to ExtractPackageWithKey.
    if (keyFile && !LoadKeyBlobFile(*keyFile, crypto::PRIVATEKEYBLOB, blob, key, error))
        return Fail(error);
    std::error_code ignored;
    // Errors from creating the folder are not checked here.
    std::filesystem::create_directories(folder, ignored);
    std::string storage = storageName ? *storageName : "";
    HRESULT hr = keyFile ? ExtractPackageWithKey(package, storage, folder, blob)
                         : ExtractPackage(package, storage, folder);
    if (SUCCEEDED(hr)) return 0;
    // Sixteen bytes hold "0x", eight hex digits and the terminator.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    return Fail(package + ": " + code + " (" + DescribeResult(hr) + ")");
}

int List(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {}, {});
    if (!parsed.error.empty() || parsed.positional.size() != 1) return -1;
    HRESULT hr = ListPackage(parsed.positional[0], std::cout);
    if (SUCCEEDED(hr)) return 0;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    return Fail(parsed.positional[0] + ": " + code + " (" + DescribeResult(hr) + ")");
}

int Md5(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {}, {});
    if (!parsed.error.empty() || parsed.positional.size() != 2) return -1;
    if (!WriteMd5File(parsed.positional[0], parsed.positional[1]))
        return Fail("cannot hash " + parsed.positional[0] + " into " + parsed.positional[1]);
    return 0;
}

int CheckMd5File(const std::vector<std::string>& arguments) {
    Parsed parsed = Parse(arguments, {}, {});
    if (!parsed.error.empty() || parsed.positional.size() != 2) return -1;
    // Any false result from CheckMd5 gives status 1, with no message printed.
    return CheckMd5(parsed.positional[0], parsed.positional[1]) ? 0 : 1;
}

// The order here is the order of the usage lines; each help text is printed as it stands after
// --help.
const Command kCommands[] = {
    {"keygen", "keygen PRIVATE PUBLIC",
     "Makes a new 512-bit RSA key-exchange pair: PRIVATE gets the PRIVATEKEYBLOB (mode 0600),\n"
     "PUBLIC the PUBLICKEYBLOB. Packages are built with the public half; the component unpacks\n"
     "them with the private half.",
     Keygen},
    {"build", "build FOLDER PACKAGE (--public PUBLIC | --plain)",
     "Packs the tree of FOLDER into the compound file PACKAGE: folders become storages, files\n"
     "streams. With --public every stream is RC4-encrypted under a new session key, stored\n"
     "in the root stream \"session\" wrapped with the PUBLICKEYBLOB in PUBLIC; --plain packs\n"
     "the files as they are.",
     Build},
    {"extract", "extract PACKAGE FOLDER [--key PRIVATE] [--storage NAME]",
     "Unpacks PACKAGE into FOLDER (made when missing) as the component does, with the root's\n"
     "package key (the key file that its machine settings name; the root is DASHPORT_ROOT),\n"
     "or with the PRIVATEKEYBLOB in PRIVATE. --storage unpacks only that storage of the root.\n"
     "Exit status 0 when the result is S_OK; otherwise the result is printed.",
     Extract},
    {"list", "list PACKAGE",
     "Shows each element of PACKAGE: its size, \"encrypted\", \"plain\", \"key\" (the session\n"
     "stream) or \"folder\", and its path.",
     List},
    {"md5", "md5 FILE HASHFILE",
     "Writes the MD5 hash file of FILE: a 4-byte length (16), then the 16 bytes of the value.",
     Md5},
    {"check-md5", "check-md5 HASHFILE FILE",
     "Exit status 0 when FILE's MD5 is the value in HASHFILE, 1 otherwise.", CheckMd5File},
};

void PrintUsage(std::ostream& out) {
    out << "usage: dashport-pack COMMAND [ARGUMENTS]   (dashport-pack COMMAND --help)\n";
    for (const Command& command : kCommands) out << "  dashport-pack " << command.usage << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the usage goes to stderr with kUsageError. When asked for with --help or
    // -h, it goes to stdout with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? kUsageError : 0;
    }
    for (const Command& command : kCommands) {
        if (command.name != std::string(argv[1])) continue;
        std::vector<std::string> arguments(argv + 2, argv + argc);
        // --help or -h anywhere after the subcommand shows its help before any parsing, and run is
        // not called.
        for (const std::string& argument : arguments) {
            if (argument == "--help" || argument == "-h") {
                std::cout << "usage: dashport-pack " << command.usage << "\n\n"
                          << command.help << "\n";
                return 0;
            }
        }
        int status = command.run(arguments);
        // Negative statuses mean the arguments did not fit, so the usage line follows.
        if (status >= 0) return status;
        std::cerr << "usage: dashport-pack " << command.usage << "\n";
        return kUsageError;
    }
    // Reached only when no command name matched argv[1].
    std::cerr << "dashport-pack: unknown command " << argv[1] << "\n";
    PrintUsage(std::cerr);
    return kUsageError;
}
