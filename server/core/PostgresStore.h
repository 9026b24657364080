#pragma once
// The shared store: PostgreSQL through libpq. Each server process holds a small pool of
// connections; every change is one statement or one transaction, so any number of processes
// can serve the same accounts.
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
                       const std::string& fullname, int32_t level) override;
    std::optional<StoredLogin> FindLogin(const std::string& username) override;
    std::optional<Account> LoadAccount(int64_t id) override;
    void AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) override;
    std::optional<std::pair<int64_t, std::string>> FindToken(const std::string& tokenHash) override;
    void CreateGameRecord(int64_t id) override;
    Change AddBalances(int64_t id, int32_t gems, int32_t coins) override;
    Change RaiseHighScore(int64_t id, int32_t score) override;
    Change SetSkins(int64_t id, const std::string& skins) override;
    std::vector<Account> TopTen() override;
    void AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) override;
    Change SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads) override;

private:
    class Lease;
    class Result;
    PGconn* Connect();
    PGconn* Acquire();
    void Release(PGconn* conn, bool healthy);

    std::string address;
    int poolSize;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<PGconn*> idle;
    int open = 0;
};

}  // namespace server
