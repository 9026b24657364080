#pragma once
// The embedded store: one SQLite file in WAL mode. One connection serves every thread in turn
// (SQLite writes one at a time anyway); other processes may share the file, waiting up to five
// seconds for its lock.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "AccountStore.h"

namespace server {

class SqliteStore : public AccountStore {
public:
    // Creates the file and its tables when they are missing; throws StoreError.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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
    class Statement;
    Statement Prepare(const char* sql);
    void Exec(const char* sql);
    Change UpdatedRecord(int64_t id);

    sqlite3* db = nullptr;
    std::mutex mutex;
    std::map<const char*, sqlite3_stmt*> statements;
};

}  // namespace server
