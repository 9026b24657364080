// Password hashes written here and by libsodium are one format: each checks the other's, so
// accounts made before and after either way of hashing log in alike.
#include <argon2.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "Argon2idHash.h"
#include "Secrets.h"

namespace {

using server::Argon2idHash;

constexpr unsigned long long kOps = 2;
constexpr size_t kMemoryKiB = 8 * 1024;

server::HashLimits Limits() {
    server::HashLimits limits{kOps, kMemoryKiB};
    limits.threads = 2;
    return limits;
}

std::string SodiumHash(const std::string& password, int algorithm = crypto_pwhash_ALG_ARGON2ID13,
                       size_t memoryKiB = kMemoryKiB, unsigned long long ops = kOps) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, memoryKiB * 1024,
                              algorithm) != 0)
        return "";
    return out;
}

TEST(PasswordHash, LibsodiumAndSecretsCheckEachOther) {
    server::Secrets secrets(Limits());
    const std::string ours = secrets.HashPassword("CorrectHorse42");
    EXPECT_EQ(crypto_pwhash_str_verify(ours.c_str(), "CorrectHorse42", 14), 0) << ours;
    EXPECT_NE(crypto_pwhash_str_verify(ours.c_str(), "CorrectHorse43", 14), 0);
    // libsodium reads the same costs from it as it would have written.
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(ours.c_str(), kOps, kMemoryKiB * 1024), 0);
    EXPECT_NE(secrets.HashPassword("CorrectHorse42"), ours) << "each hash has its own salt";

    const std::string theirs = SodiumHash("CorrectHorse42");
    auto parsed = Argon2idHash::Parse(theirs);
    ASSERT_TRUE(parsed) << theirs;
    EXPECT_EQ(parsed->Encode(), theirs);
    EXPECT_EQ(parsed->memoryKiB, kMemoryKiB);
    EXPECT_EQ(parsed->lanes, 1u);
    EXPECT_TRUE(secrets.VerifyPassword("CorrectHorse42", theirs));
    EXPECT_FALSE(secrets.VerifyPassword("CorrectHorse4", theirs));
    EXPECT_FALSE(secrets.VerifyPassword("", theirs));

    // The reference implementation's own encoding, for a salt and costs of our choosing, is the
    // text Encode writes.
    const unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    char reference[256];
    ASSERT_EQ(argon2id_hash_encoded(kOps, kMemoryKiB, 1, "pw-1234567", 10, salt, sizeof salt, 32,
                                    reference, sizeof reference),
              ARGON2_OK);
    auto again = Argon2idHash::Parse(reference);
    ASSERT_TRUE(again) << reference;
    EXPECT_EQ(again->Encode(), reference);
    EXPECT_TRUE(secrets.VerifyPassword("pw-1234567", reference));
}

// Hashes of another kind, or costlier than this server's setting, are still checked (by
// libsodium); text that is not exactly the encoded form is not read as one.
TEST(PasswordHash, OtherFormsAreLeftToLibsodium) {
    server::Secrets secrets(Limits());
    // libsodium's Argon2i takes three passes or more.
    for (const std::string& hash : {SodiumHash("password1", crypto_pwhash_ALG_ARGON2I13, kMemoryKiB, 3),
                                    SodiumHash("password1", crypto_pwhash_ALG_ARGON2ID13, 16 * 1024)}) {
        ASSERT_FALSE(hash.empty());
        EXPECT_TRUE(secrets.VerifyPassword("password1", hash)) << hash;
        EXPECT_FALSE(secrets.VerifyPassword("password2", hash)) << hash;
    }

    const std::string good = SodiumHash("password1");
    ASSERT_TRUE(Argon2idHash::Parse(good));
    const std::string tail = good.substr(good.find("$", 20));  // "$salt$hash"
    const std::string bad[] = {
        "",
        "$argon2id$v=19$m=8192,t=2,p=1",
        "$argon2id$v=16$m=8192,t=2,p=1" + tail,
        "$argon2id$v=19$m=08192,t=2,p=1" + tail,
        "$argon2id$v=19$m=8192,t=2,p=1,x=3" + tail,
        "$argon2id$v=19$m=99999999999,t=2,p=1" + tail,
        "$argon2id$v=19$t=2,m=8192,p=1" + tail,
        "$argon2id$v=19$m=8192,t=2,p=1$$" + tail.substr(1),
        good + "=",
        good + "$",
        good.substr(0, good.size() - 1) + "!",
    };
    for (const std::string& hash : bad) {
        EXPECT_FALSE(Argon2idHash::Parse(hash)) << hash;
        EXPECT_FALSE(secrets.VerifyPassword("password1", hash)) << hash;
    }
}

}  // namespace
