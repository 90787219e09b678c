#include "platform/crypto/library_context.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

namespace platform::crypto {

OSSL_LIB_CTX* libraryContext() {
    // Left loaded for the life of the process: every key and hash refers to it.
    static OSSL_LIB_CTX* context = [] {
        OSSL_LIB_CTX* created = OSSL_LIB_CTX_new();
        if (!created) return created;
        OSSL_PROVIDER_load(created, "default");
        OSSL_PROVIDER_load(created, "legacy");
        return created;
    }();
    return context;
}

}  // namespace platform::crypto
