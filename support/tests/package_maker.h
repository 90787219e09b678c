#pragma once
// Packages for tests: a tree of folders and files written as a compound file, plain or with a
// "session" stream and RC4-encrypted streams; names can be changed afterwards to ones no
// writer would accept.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/key.h"
#include "platform/crypto/key_blob.h"
#include "platform/crypto/rsa_key.h"
#include "platform/storage/storage_writer.h"
#include "platform/strings/text.h"

namespace package_maker {

namespace crypto = platform::crypto;
namespace storage = platform::storage;

// Paths use "/"; a path ending in "/" is an (empty) folder.
using Tree = std::map<std::string, std::string>;

inline std::string Pattern(size_t size, int seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = char((i * 31 + seed * 7 + i / 509) & 0xFF);
    return data;
}

inline std::string Rc4(const std::vector<uint8_t>& key, std::string data) {
    auto session = crypto::Key::session(crypto::CALG_RC4, key, false);
    session->encrypt(true, reinterpret_cast<uint8_t*>(data.data()), data.size());
    return data;
}

// A package key pair and a session key wrapped with its public half.
struct Keys {
    Keys() : rsa(crypto::RsaKey::generate(512)) {
        privateBlob = crypto::buildRsaKeyBlob(rsa->parts(), true);
        std::vector<uint8_t> block;
        rsa->encrypt(sessionKey, block);
        crypto::SimpleBlob simple{crypto::CALG_RC4, crypto::CALG_RSA_KEYX, {}};
        simple.wrappedKey.assign(block.rbegin(), block.rend());
        std::vector<uint8_t> blob = crypto::buildSimpleBlob(simple);
        uint32_t size = uint32_t(blob.size());
        sessionStream = {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
        sessionStream.append(blob.begin(), blob.end());
    }

    std::unique_ptr<crypto::RsaKey> rsa;
    std::vector<uint8_t> privateBlob;
    std::vector<uint8_t> sessionKey = {0x3a, 0x91, 0x07, 0xc4, 0x5e};
    std::string sessionStream;  // length and blob
};

inline bool WriteTree(storage::StorageWriter& parent, const Tree& tree, const Keys* keys) {
    std::map<std::string, Tree> folders;
    for (const auto& [path, content] : tree) {
        size_t slash = path.find('/');
        if (slash != std::string::npos) {
            Tree& below = folders[path.substr(0, slash)];
            if (slash + 1 < path.size()) below[path.substr(slash + 1)] = content;
            continue;
        }
        std::unique_ptr<storage::StreamWriter> stream;
        std::string data = keys ? Rc4(keys->sessionKey, content) : content;
        if (FAILED(parent.createStream(path, stream)) ||
            FAILED(stream->write(data.data(), data.size())) || FAILED(stream->close()))
            return false;
    }
    for (const auto& [name, below] : folders) {
        std::unique_ptr<storage::StorageWriter> child;
        if (FAILED(parent.createStorage(name, child)) || !WriteTree(*child, below, keys) ||
            FAILED(child->commit()))
            return false;
    }
    return true;
}

// With `keys` the package has the "session" stream and its streams are encrypted.
inline bool MakePackage(const std::string& file, const Tree& tree, const Keys* keys = nullptr) {
    std::unique_ptr<storage::StorageWriter> root;
    if (FAILED(storage::StorageWriter::create(file, root))) return false;
    if (keys) {
        std::unique_ptr<storage::StreamWriter> session;
        if (FAILED(root->createStream("session", session)) ||
            FAILED(session->write(keys->sessionStream.data(), keys->sessionStream.size())) ||
            FAILED(session->close()))
            return false;
    }
    return WriteTree(*root, tree, keys) && SUCCEEDED(root->commit());
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives the directory entry named `placeholder` the name `name`, which may hold any
// character.
inline bool RenameElement(const std::string& file, const std::string& placeholder,
                          const std::u16string& name) {
    std::string bytes = FileBytes(file);
    std::string needle;
    for (char16_t c : platform::toUtf16(placeholder) + u'\0') needle += {char(c), char(c >> 8)};
    size_t at = bytes.find(needle);
    while (at != std::string::npos && at % 128 != 0) at = bytes.find(needle, at + 1);
    if (at == std::string::npos || name.size() > 31) return false;
    std::string field(64, '\0');
    for (size_t i = 0; i < name.size(); ++i) {
        field[2 * i] = char(name[i]);
        field[2 * i + 1] = char(name[i] >> 8);
    }
    bytes.replace(at, 64, field);
    uint16_t length = uint16_t((name.size() + 1) * 2);
    bytes[at + 64] = char(length);
    bytes[at + 65] = char(length >> 8);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// Every file and folder below `folder`, as a Tree.
inline Tree ReadTree(const std::filesystem::path& folder) {
    Tree tree;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string path = std::filesystem::relative(it->path(), folder).generic_string();
        if (it->is_directory())
            tree[path + "/"] = "";
        else
            tree[path] = FileBytes(it->path());
    }
    return tree;
}

// The tree as ReadTree finds it unpacked: every folder on a file's path listed too.
inline Tree WithFolders(const Tree& tree) {
    Tree all = tree;
    for (const auto& entry : tree)
        for (size_t slash = entry.first.find('/'); slash != std::string::npos;
             slash = entry.first.find('/', slash + 1))
            all[entry.first.substr(0, slash + 1)] = "";
    return all;
}

}  // namespace package_maker
