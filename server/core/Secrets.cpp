#include "Secrets.h"

#include <argon2.h>
#include <sodium.h>

#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

#include "Argon2idHash.h"

namespace server {

namespace {
std::string Hex(const unsigned char* bytes, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}
// What crypto_pwhash_str stores of the hash itself.
constexpr size_t kStoredHashBytes = 32;

// Each hashing thread keeps the memory of its largest hash and lends it to the next one. Mapping
// and unmapping tens of megabytes a hash, as libsodium does, makes the threads contend in the
// kernel (page faults, and the whole process's TLB flushed at each unmap), so that eight threads
// checked fewer passwords a second than two. The memory held stays under threads x one hash.
struct HashMemory {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};
thread_local HashMemory lent;

int Lend(uint8_t** memory, size_t size) {
    if (lent.size < size) {
        lent.bytes.reset();
        lent.size = 0;
        lent.bytes.reset(new (std::nothrow) uint8_t[size]);
        if (lent.bytes) lent.size = size;
    }
    *memory = lent.bytes.get();  // null: the library answers that memory could not be had
    return *memory ? ARGON2_OK : ARGON2_MEMORY_ALLOCATION_ERROR;
}

void GiveBack(uint8_t*, size_t) {}

// Argon2id of `password` with the stored hash's costs and salt, in lent memory.
int Argon2id(const std::string& password, const Argon2idHash& h, std::vector<unsigned char>& out) {
    argon2_context c{};
    out.resize(h.hash.size());
    c.out = out.data();
    c.outlen = static_cast<uint32_t>(out.size());
    c.pwd = reinterpret_cast<uint8_t*>(const_cast<char*>(password.data()));
    c.pwdlen = static_cast<uint32_t>(password.size());
    c.salt = const_cast<uint8_t*>(h.salt.data());
    c.saltlen = static_cast<uint32_t>(h.salt.size());
    c.t_cost = h.passes;
    c.m_cost = h.memoryKiB;
    c.lanes = h.lanes;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = Lend;
    c.free_cbk = GiveBack;
    return argon2id_ctx(&c);
}
}  // namespace

Secrets::Secrets(HashLimits limits, std::shared_ptr<HashPool> pool)
    : limits(limits), pool(std::move(pool)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    if (limits.ops < crypto_pwhash_OPSLIMIT_MIN ||
        limits.memoryKiB * 1024 < crypto_pwhash_MEMLIMIT_MIN)
        throw std::runtime_error("the password-hash limits are below libsodium's minimum");
    if (limits.ops > UINT32_MAX || limits.memoryKiB > UINT32_MAX)
        throw std::runtime_error("the password-hash limits are too large");
    int threads = limits.threads > 0 ? limits.threads : HashPool::DefaultThreads();
    if (!this->pool)
        this->pool =
            std::make_shared<HashPool>(threads, limits.queue > 0 ? limits.queue : 4 * threads);
    decoyHash = HashPassword(NewToken());
}

// The hash libsodium's crypto_pwhash_str writes (a 16-byte salt, 32 bytes of hash, one lane), so
// that either can check the other's.
std::string Secrets::HashPassword(const std::string& password) const {
    Argon2idHash h;
    h.memoryKiB = static_cast<uint32_t>(limits.memoryKiB);
    h.passes = static_cast<uint32_t>(limits.ops);
    h.lanes = 1;
    h.salt.resize(crypto_pwhash_SALTBYTES);
    randombytes_buf(h.salt.data(), h.salt.size());
    h.hash.resize(kStoredHashBytes);
    int rc = ARGON2_OK;
    pool->Run([&] { rc = Argon2id(password, h, h.hash); });
    if (rc != ARGON2_OK) throw std::runtime_error("not enough memory to hash a password");
    return h.Encode();
}

bool Secrets::VerifyPassword(const std::string& password, const std::string& hash) const {
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    bool ok = false;
    auto parsed = Argon2idHash::Parse(hash);
    pool->Run([&] {
        // A hash of another form, or one that costs more memory than this server lends (made
        // under a larger setting), is left to libsodium.
        std::vector<unsigned char> computed;
        if (parsed && parsed->lanes == 1 && parsed->memoryKiB <= limits.memoryKiB &&
            Argon2id(password, *parsed, computed) == ARGON2_OK) {
            ok = sodium_memcmp(computed.data(), parsed->hash.data(), computed.size()) == 0;
            return;
        }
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
