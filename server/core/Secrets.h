#pragma once
// Password hashes (Argon2id, in libsodium's encoded form) and bearer tokens. A token is 32 random bytes sent
// as hex; the store keeps only its BLAKE2b hash, so a copy of the database logs nobody in. Hashes
// run on a small pool of their own; a full pool throws HashersBusy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "HashPool.h"

namespace server {

struct HashLimits {
    // libsodium's interactive limits: about 0.1 s and 64 MiB a hash on a desktop core.
    unsigned long long ops = 2;
    size_t memoryKiB = 64 * 1024;
    // Hashes running at once (0: one per core, at most 8) and how many more may wait (0: four
    // per thread). Hashing memory stays under threads x memoryKiB.
    int threads = 0;
    int queue = 0;
};

class Secrets {
public:
    // Throws when libsodium cannot start (no random source).
    // With `pool`, hashes run there (servers in one process may share one); without, on a pool
    // of the limits' size.
    explicit Secrets(HashLimits limits, std::shared_ptr<HashPool> pool = nullptr);

    // "$argon2id$v=19$m=...,t=...,p=1$salt$hash"; throws when the memory cannot be had.
    std::string HashPassword(const std::string& password) const;
    bool VerifyPassword(const std::string& password, const std::string& hash) const;
    // Spends the time of one verification on a hash no password opens, so that an unknown
    // account answers as slowly as a wrong password.
    void VerifyNothing(const std::string& password) const;

    static std::string NewToken();
    static std::string HashToken(const std::string& token);
    static int32_t RandomInt32();

private:
    HashLimits limits;
    std::shared_ptr<HashPool> pool;
    std::string decoyHash;
};

}  // namespace server
