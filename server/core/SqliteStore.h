#pragma once
// The embedded store: one SQLite file in WAL mode, every commit on the disk before it is
// acknowledged. One connection serves every thread in turn (SQLite writes one at a time anyway);
// other processes may share the file, waiting up to five seconds for its lock.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "AccountStore.h"

namespace server {

class SqliteStore : public AccountStore {
public:
    enum class Sync {
        Full,    // each commit reaches the disk before it returns
        Normal,  // commits reach the disk at checkpoints: a power cut loses the latest ones
    };

    // Creates the file and its tables when they are missing; throws StoreError. Normal is
    // there to measure what durability costs, not to serve.
    explicit SqliteStore(const std::string& path, Sync sync = Sync::Full);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool CreateAccount(const std::string& username, const std::string& passwordHash,
                       const std::string& fullname, int32_t level,
                       const Receipt* receipt) override;
    std::optional<StoredLogin> FindLogin(const std::string& username) override;
    std::optional<Account> LoadAccount(int64_t id) override;
    void AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) override;
    std::optional<TokenOwner> FindToken(const std::string& tokenHash, int64_t now,
                                        int64_t idleLimit) override;
    bool RevokeToken(const std::string& tokenHash) override;
    Change CreateGameRecord(int64_t id, const Receipt* receipt) override;
    Change AddBalances(int64_t id, int32_t gems, int32_t coins, const Receipt* receipt) override;
    Change RaiseHighScore(int64_t id, int32_t score, const Receipt* receipt) override;
    Change SetSkins(int64_t id, const std::string& skins, const Receipt* receipt) override;
    Purchase BuySkin(int64_t id, int skin, int32_t coins, int32_t gems,
                     const Receipt* receipt) override;
    std::vector<Account> TopTen() override;
    void AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) override;
    Change SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads,
                          const Receipt* receipt) override;
    std::optional<StoredAnswer> FindAnswer(int64_t id, const std::string& key) override;
    void PruneAnswers(int64_t before) override;

private:
    class Statement;
    Statement Prepare(const char* sql);
    void Exec(const char* sql);
    template <typename F>
    auto Transaction(F body);
    // With the lock held, inside a transaction: false when the key was recorded already.
    bool Record(int64_t id, const Receipt* receipt, const Outcome& outcome);
    // Reads the game record, lets `edit` change it and writes it back with the receipt, all in
    // one transaction.
    template <typename F>
    Purchase EditRecord(int64_t id, const Receipt* receipt, F edit);

    sqlite3* db = nullptr;
    std::mutex mutex;
    std::map<const char*, sqlite3_stmt*> statements;
};

}  // namespace server
