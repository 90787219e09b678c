/*
 * Gives the crypto tests hex conversion, a fixed published RSA key pair held in the blob's
 * little-endian form, and a temporary folder that serves as the root for a test's lifetime. Test
 * vectors are written as big-endian hex. littleEndian reverses them into the byte order that
 * RsaKeyParts holds, and toHex prints results back as lowercase hex so they can be compared with
 * expected strings.
 */
#pragma once
// Hex helpers and a fresh root for the crypto tests.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crypto/key_blob.h"
#include "platform/system/roots.h"

namespace platform::crypto::testing {

// Takes two digits per byte; a trailing odd digit is dropped, and std::stoul throws on a pair that
// is not hex.
inline std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Lowercase, two digits per byte with the high nibble first, matching the expected strings in the
// tests.
inline std::string toHex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// Big-endian hex as the little-endian bytes a blob holds.
inline std::vector<uint8_t> littleEndian(const std::string& hex) {
    // Reversed, so that "0102" becomes the bytes 02 01.
    std::vector<uint8_t> bytes = fromHex(hex);
    return {bytes.rbegin(), bytes.rend()};
}

// pkcs1v15crypt-vectors.txt (RSA Laboratories), Example 1: a 1024-bit key pair.
inline RsaKeyParts exampleOneKey() {
    // The sizes agree with bits: a 128-byte modulus and private exponent, and 64 bytes for each
    // prime, each exponent and the coefficient.
    RsaKeyParts parts;
    parts.bits = 1024;
    parts.publicExponent = 65537;
    parts.hasPrivate = true;
    parts.modulus = littleEndian(
        "a8b3b284af8eb50b387034a860f146c4919f318763cd6c5598c8ae4811a1e0abc4c7e0b082d693a5e7fced67"
        "5cf4668512772c0cbc64a742c6c630f533c8cc72f62ae833c40bf25842e984bb78bdbf97c0107d55bdb662f5"
        "c4e0fab9845cb5148ef7392dd3aaff93ae1e6b667bb3d4247616d4f5ba10d4cfd226de88d39f16fb");
    parts.privateExponent = littleEndian(
        "53339cfdb79fc8466a655c7316aca85c55fd8f6dd898fdaf119517ef4f52e8fd8e258df93fee180fa0e4ab29"
        "693cd83b152a553d4ac4d1812b8b9fa5af0e7f55fe7304df41570926f3311f15c4d65a732c483116ee3d3d2d"
        "0af3549ad9bf7cbfb78ad884f84d5beb04724dc7369b31def37d0cf539e9cfcdd3de653729ead5d1");
    parts.prime1 = littleEndian(
        "d32737e7267ffe1341b2d5c0d150a81b586fb3132bed2f8d5262864a9cb9f30af38be448598d413a172efb80"
        "2c21acf1c11c520c2f26a471dcad212eac7ca39d");
    parts.prime2 = littleEndian(
        "cc8853d1d54da630fac004f471f281c7b8982d8224a490edbeb33d3e3d5cc93c4765703d1dd791642f1f116a"
        "0dd852be2419b2af72bfe9a030e860b0288b5d77");
    parts.exponent1 = littleEndian(
        "0e12bf1718e9cef5599ba1c3882fe8046a90874eefce8f2ccc20e4f2741fb0a33a3848aec9c9305fbecbd2d7"
        "6819967d4671acc6431e4037968db37878e695c1");
    parts.exponent2 = littleEndian(
        "95297b0f95a2fa67d00707d609dfd4fc05c89dafc2ef6d6ea55bec771ea333734d9251e79082ecda866efef1"
        "3c459e1a631386b7e354c899f5f112ca85d71583");
    parts.coefficient = littleEndian(
        "4f456c502493bdc0ed2ab756a3a6ed4d67352a697d4216e93212b127a63d5411ce6fa98d5dbefd73263e3728"
        "142743818166ed7dd63687dd2a8ca1d2f4fbd8e1");
    return parts;
}

class TempRoot {
public:
    // mkdtemp replaces the XXXXXX in place. If it fails, path_ stays empty and setRoot is given
    // the empty path.
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dashport-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        setRoot(path_);
    }
    ~TempRoot() {
        // setRoot is reset first, and then the tree is removed; the error_code overload keeps
        // remove_all from throwing in a destructor.
        setRoot({});
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform::crypto::testing
