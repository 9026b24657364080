#pragma once
// Where the accounts live. Two stores keep the same promises: SQLite for one machine, PostgreSQL
// for any number of server processes sharing one database. Every call is safe from any thread;
// every change is one statement or one transaction, so two servers never lose each other's
// updates. A store that cannot reach its database throws StoreError.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's record inside an account.
struct GameRecord {
    int32_t highScore = 0;
    int32_t coins = 0;
    int32_t gems = 0;
    std::string skins;
};

struct Account {
    int64_t id = 0;
    std::string username;
    std::string fullname;
    int32_t level = 0;
    int32_t adsWatched = 0;
    std::optional<GameRecord> bricks;
};

struct StoredLogin {
    int64_t id = 0;
    std::string passwordHash;
};

enum class Change {
    Done,
    NotFound,    // no game record (or no such challenge)
    OutOfRange,  // the result would leave the 32-bit range the game reads
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    // false when the name is taken.
    virtual bool CreateAccount(const std::string& username, const std::string& passwordHash,
                               const std::string& fullname, int32_t level) = 0;
    virtual std::optional<StoredLogin> FindLogin(const std::string& username) = 0;
    virtual std::optional<Account> LoadAccount(int64_t id) = 0;

    // Keeps the newest `keep` tokens of the account and drops the older ones.
    virtual void AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) = 0;
    // The account id and name a token hash belongs to.
    virtual std::optional<std::pair<int64_t, std::string>> FindToken(
        const std::string& tokenHash) = 0;

    // Creates an empty game record; an existing one is left as it is.
    virtual void CreateGameRecord(int64_t id) = 0;
    // Adds both signed changes at once, or neither.
    virtual Change AddBalances(int64_t id, int32_t gems, int32_t coins) = 0;
    // The stored best score becomes the larger of it and `score`.
    virtual Change RaiseHighScore(int64_t id, int32_t score) = 0;
    virtual Change SetSkins(int64_t id, const std::string& skins) = 0;
    // At most ten accounts with a game record, best score first; equal scores in the order the
    // accounts were made.
    virtual std::vector<Account> TopTen() = 0;

    // Remembers the key a challenge expects; keeps the newest `keep` per account.
    virtual void AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) = 0;
    // Spends a live challenge with this key and adds `ads` to the account's count, in one
    // transaction: NotFound when no such challenge is waiting (wrong, used or expired).
    virtual Change SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads) = 0;

    // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file.
    static std::unique_ptr<AccountStore> Open(const std::string& address);
};

}  // namespace server
