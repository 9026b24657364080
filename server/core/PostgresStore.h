#pragma once
// The shared store: PostgreSQL through libpq. Each server process holds a small pool of
// connections; every change is one statement or one transaction, so any number of processes
// can serve the same accounts. A change whose COMMIT got no answer (the connection lost) may
// or may not have happened; its Idempotency-Key, written in the same transaction, tells the
// re-sent request which.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "AccountStore.h"

namespace server {

class PostgresStore : public AccountStore {
public:
    // Connects once and creates the tables when they are missing; throws StoreError.
    PostgresStore(const std::string& address, int poolSize);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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
    class Lease;
    class Result;
    static bool Record(Lease& db, int64_t id, const Receipt* receipt, const Outcome& outcome);
    template <typename F>
    Purchase EditRecord(int64_t id, const Receipt* receipt, F edit);
    PGconn* Connect();
    // Text from libpq with the address's password taken out.
    std::string Masked(const std::string& text) const;
    PGconn* Acquire();
    void Release(PGconn* conn, bool healthy);

    std::string address;
    std::string password;  // as libpq reads it from the address, for masking
    int poolSize;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<PGconn*> idle;
    int open = 0;
};

}  // namespace server
