#pragma once
// The numbers of the cryptography service that callers compare against: algorithm
// identifiers, blob types, flags and error codes keep their CryptoAPI values.

#include <cstdint>

#include "platform/com/hresult.h"

namespace platform::crypto {

using AlgorithmId = uint32_t;
constexpr AlgorithmId CALG_RC4 = 0x6801;
constexpr AlgorithmId CALG_MD5 = 0x8003;
constexpr AlgorithmId CALG_RSA_KEYX = 0xA400;

// Key kinds of a container's own key pairs.
constexpr uint32_t AT_KEYEXCHANGE = 1;

// Blob types and the one blob version in use.
constexpr uint8_t SIMPLEBLOB = 0x1;
constexpr uint8_t PUBLICKEYBLOB = 0x6;
constexpr uint8_t PRIVATEKEYBLOB = 0x7;
constexpr uint8_t CUR_BLOB_VERSION = 2;

// Flags of acquiring a context and of making keys.
constexpr uint32_t CRYPT_NEWKEYSET = 0x8;
constexpr uint32_t CRYPT_DELETEKEYSET = 0x10;
constexpr uint32_t CRYPT_MACHINE_KEYSET = 0x20;
constexpr uint32_t CRYPT_EXPORTABLE = 0x1;

// Hash parameters.
constexpr uint32_t HP_HASHVAL = 2;
constexpr uint32_t HP_HASHSIZE = 4;

constexpr HRESULT NTE_BAD_DATA = hresult(0x80090005);
constexpr HRESULT NTE_BAD_LEN = hresult(0x80090004);
constexpr HRESULT NTE_BAD_VER = hresult(0x80090007);
constexpr HRESULT NTE_BAD_ALGID = hresult(0x80090008);
constexpr HRESULT NTE_BAD_FLAGS = hresult(0x80090009);
constexpr HRESULT NTE_BAD_TYPE = hresult(0x8009000A);
constexpr HRESULT NTE_BAD_KEY_STATE = hresult(0x8009000B);
constexpr HRESULT NTE_NO_KEY = hresult(0x8009000D);
constexpr HRESULT NTE_EXISTS = hresult(0x8009000F);
constexpr HRESULT NTE_BAD_KEYSET = hresult(0x80090016);
constexpr HRESULT NTE_KEYSET_ENTRY_BAD = hresult(0x8009001A);
constexpr HRESULT NTE_FAIL = hresult(0x80090020);

}  // namespace platform::crypto
