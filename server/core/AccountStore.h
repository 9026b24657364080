#pragma once
// Where the accounts live. Two stores keep the same promises: SQLite for one machine, PostgreSQL
// for any number of server processes sharing one database. Every call is safe from any thread;
// every change is one statement or one transaction, so two servers never lose each other's
// updates. A store that cannot reach its database throws StoreError.
#include <cstdint>
#include <functional>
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

struct TokenOwner {
    int64_t id = 0;
    std::string username;
};

enum class Change {
    Done,
    NotFound,     // no game record (or no such challenge)
    OutOfRange,   // the result would leave the 32-bit range the game reads
    ShortOfCoins, // a debit larger than the coins there are
    ShortOfGems,
    Repeated,     // the change's Idempotency-Key was applied already: its first answer stands
};

// The first answer a change with an Idempotency-Key got.
struct StoredAnswer {
    std::string route;
    int status = 200;
    std::string body;
};

// What a change left behind, for the answer recorded with its key.
struct Outcome {
    GameRecord record;
    bool charged = false;
};

// An Idempotency-Key sent with a change. The store records it with the account in the change's
// own transaction, together with the answer `body` makes from the outcome, so that a change is
// never applied without its key nor its key kept without the change.
struct Receipt {
    std::string key;
    std::string route;
    int64_t at = 0;
    int status = 200;
    std::function<std::string(const Outcome&)> body;
};

struct Purchase {
    Change change = Change::Done;
    Outcome outcome;
};

class AccountStore {
public:
    // A token's last use is written at most this often (microseconds), not on every request.
    static constexpr int64_t kTokenTouchInterval = 60LL * 1000000;

    virtual ~AccountStore() = default;

    // false when the name is taken. With a receipt, its key is recorded with the new account.
    virtual bool CreateAccount(const std::string& username, const std::string& passwordHash,
                               const std::string& fullname, int32_t level,
                               const Receipt* receipt = nullptr) = 0;
    virtual std::optional<StoredLogin> FindLogin(const std::string& username) = 0;
    virtual std::optional<Account> LoadAccount(int64_t id) = 0;

    // Keeps the newest `keep` tokens of the account and drops the older ones.
    virtual void AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) = 0;
    // The account a token hash belongs to. A token unused for longer than `idleLimit` is gone;
    // a found one is marked used at `now` when its mark is older than kTokenTouchInterval.
    virtual std::optional<TokenOwner> FindToken(const std::string& tokenHash, int64_t now,
                                                int64_t idleLimit) = 0;
    // false when there was no such token.
    virtual bool RevokeToken(const std::string& tokenHash) = 0;

    // Every change below takes an optional receipt; Repeated means its key was recorded already
    // (by a request that raced this one) and nothing was applied.

    // Creates an empty game record; an existing one is left as it is. The outcome holds the record.
    virtual Change CreateGameRecord(int64_t id, const Receipt* receipt = nullptr) = 0;
    // Adds both signed changes at once, or neither. A decrease may not end below 0.
    virtual Change AddBalances(int64_t id, int32_t gems, int32_t coins,
                               const Receipt* receipt = nullptr) = 0;
    // The stored best score becomes the larger of it and `score`.
    virtual Change RaiseHighScore(int64_t id, int32_t score, const Receipt* receipt = nullptr) = 0;
    virtual Change SetSkins(int64_t id, const std::string& skins,
                            const Receipt* receipt = nullptr) = 0;
    // In one transaction: a skin already owned costs nothing; otherwise both prices are debited
    // (neither when a balance is short) and the skin's character set to '1', the string padded
    // with '0' to reach it.
    virtual Purchase BuySkin(int64_t id, int skin, int32_t coins, int32_t gems,
                             const Receipt* receipt = nullptr) = 0;
    // At most ten accounts with a game record, best score first; equal scores in the order the
    // accounts were made.
    virtual std::vector<Account> TopTen() = 0;

    // Remembers the key a challenge expects; keeps the newest `keep` per account.
    virtual void AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) = 0;
    // Spends a live challenge with this key and adds `ads` to the account's count, in one
    // transaction: NotFound when no such challenge is waiting (wrong, used or expired).
    virtual Change SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads,
                                  const Receipt* receipt = nullptr) = 0;

    // The first answer recorded with this key on this account.
    virtual std::optional<StoredAnswer> FindAnswer(int64_t id, const std::string& key) = 0;
    // Forgets the keys recorded before `before`.
    virtual void PruneAnswers(int64_t before) = 0;

    // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file.
    static std::unique_ptr<AccountStore> Open(const std::string& address);
};

// What a change does to a game record, the same on both stores: NotFound without one, Done with
// the record changed, or the reason it stays.
Change AddToRecord(GameRecord& record, int32_t gems, int32_t coins);
Purchase BuyIntoRecord(GameRecord& record, int skin, int32_t coins, int32_t gems);

// Where a database address gives its password: "user:secret@" in a URI, a "password" parameter
// of one (up to '&'), or libpq's "password=secret" keyword, whose value may be quoted. Each span
// covers the value as written, its quotes included.
struct PasswordSpan {
    size_t at = 0;
    size_t size = 0;
    bool quoted = false;
};
std::vector<PasswordSpan> PasswordSpans(const std::string& address);

// A database address fit for a log line: every password in it replaced by "***".
std::string MaskPassword(const std::string& address);

}  // namespace server
