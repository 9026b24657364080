#include "Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

namespace {
std::string Hex(const unsigned char* bytes, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}
}  // namespace

Secrets::Secrets(HashLimits limits, std::shared_ptr<HashPool> pool)
    : limits(limits), pool(std::move(pool)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    if (limits.ops < crypto_pwhash_OPSLIMIT_MIN ||
        limits.memoryKiB * 1024 < crypto_pwhash_MEMLIMIT_MIN)
        throw std::runtime_error("the password-hash limits are below libsodium's minimum");
    int threads = limits.threads > 0 ? limits.threads : HashPool::DefaultThreads();
    if (!this->pool)
        this->pool =
            std::make_shared<HashPool>(threads, limits.queue > 0 ? limits.queue : 4 * threads);
    decoyHash = HashPassword(NewToken());
}

std::string Secrets::HashPassword(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    int rc = -1;
    pool->Run([&] {
        rc = crypto_pwhash_str_alg(out, password.data(), password.size(), limits.ops,
                                   limits.memoryKiB * 1024, crypto_pwhash_ALG_ARGON2ID13);
    });
    if (rc != 0) throw std::runtime_error("not enough memory to hash a password");
    return out;
}

bool Secrets::VerifyPassword(const std::string& password, const std::string& hash) const {
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    bool ok = false;
    pool->Run([&] {
        ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    });
    return ok;
}

void Secrets::VerifyNothing(const std::string& password) const {
    VerifyPassword(password, decoyHash);
}

std::string Secrets::NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Secrets::HashToken(const std::string& token) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Hex(digest, sizeof digest);
}

int32_t Secrets::RandomInt32() {
    return static_cast<int32_t>(randombytes_random());
}

}  // namespace server
