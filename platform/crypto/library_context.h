#pragma once
// The OpenSSL library context of the provider: its own, so that loading the legacy provider
// (where RC4 lives) changes nothing for other users of OpenSSL in the process.

typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;

namespace platform::crypto {

// Null when OpenSSL could not give one; loaded once per process.
OSSL_LIB_CTX* libraryContext();

}  // namespace platform::crypto
