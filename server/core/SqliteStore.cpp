#include "SqliteStore.h"

#include <algorithm>

#include "StoreSql.h"

namespace server {

// A cached prepared statement, reset and unbound when the step is done with it.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* s) : db(db), s(s) {}
    ~Statement() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Statement& Bind(int64_t v) {
        sqlite3_bind_int64(s, ++n, v);
        return *this;
    }
    Statement& Bind(const std::string& v) {
        sqlite3_bind_text(s, ++n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // true while there is a row.
    bool Step() {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    int64_t Int(int col) { return sqlite3_column_int64(s, col); }
    std::string Text(int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col))
                 : std::string();
    }
    bool IsNull(int col) { return sqlite3_column_type(s, col) == SQLITE_NULL; }
    int Changes() { return sqlite3_changes(db); }

private:
    sqlite3* db;
    sqlite3_stmt* s;
    int n = 0;
};

SqliteStore::SqliteStore(const std::string& path, Sync sync) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        db = nullptr;
        throw StoreError("Cannot open the database " + path + ": " + why);
    }
    sqlite3_busy_timeout(db, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // FULL syncs the write-ahead log on every commit: an acknowledged change survives a
        // power cut.
        Exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        Exec(AccountSchema("INTEGER PRIMARY KEY", "INTEGER").c_str());
        if (!Prepare("SELECT 1 FROM pragma_table_info('tokens') WHERE name = 'used_at'").Step()) {
            Exec("ALTER TABLE tokens ADD COLUMN used_at BIGINT NOT NULL DEFAULT 0");
            Exec(kTokensUsedSince);
        }
    } catch (...) {
        for (auto& [sql, s] : statements) sqlite3_finalize(s);
        statements.clear();
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    for (auto& [sql, s] : statements) sqlite3_finalize(s);
    sqlite3_close(db);
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("SQLite: " + why);
    }
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt*& s = statements[sql];
    if (!s && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
    return Statement(db, s);
}

// Runs `body` with the lock held inside a write transaction; it returns whether to commit and
// the value to hand back.
template <typename F>
auto SqliteStore::Transaction(F body) {
    Exec("BEGIN IMMEDIATE");
    try {
        auto [commit, value] = body();
        Exec(commit ? "COMMIT" : "ROLLBACK");
        return value;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteStore::Record(int64_t id, const Receipt* receipt, const Outcome& outcome) {
    if (!receipt) return true;
    auto s = Prepare(
        "INSERT INTO answers(account_id, idem_key, route, status, body, created_at) "
        "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    s.Bind(id)
        .Bind(receipt->key)
        .Bind(receipt->route)
        .Bind(receipt->status)
        .Bind(receipt->body ? receipt->body(outcome) : std::string())
        .Bind(receipt->at)
        .Step();
    return s.Changes() == 1;
}

bool SqliteStore::CreateAccount(const std::string& username, const std::string& passwordHash,
                                const std::string& fullname, int32_t level,
                                const Receipt* receipt) {
    std::lock_guard lock(mutex);
    return Transaction([&] {
        auto s = Prepare(
            "INSERT INTO accounts(username, password_hash, fullname, level) VALUES(?, ?, ?, ?) "
            "ON CONFLICT(username) DO NOTHING");
        s.Bind(username).Bind(passwordHash).Bind(fullname).Bind(level).Step();
        bool made = s.Changes() == 1 && Record(sqlite3_last_insert_rowid(db), receipt, {});
        return std::pair{made, made};
    });
}

std::optional<StoredLogin> SqliteStore::FindLogin(const std::string& username) {
    std::lock_guard lock(mutex);
    auto s = Prepare("SELECT id, password_hash FROM accounts WHERE username = ?");
    if (!s.Bind(username).Step()) return std::nullopt;
    return StoredLogin{s.Int(0), s.Text(1)};
}

std::optional<Account> SqliteStore::LoadAccount(int64_t id) {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "SELECT a.username, a.fullname, a.level, a.ads_watched, b.account_id, b.high_score, "
        "b.coins, b.gems, b.skins FROM accounts a LEFT JOIN bricks b ON b.account_id = a.id "
        "WHERE a.id = ?");
    if (!s.Bind(id).Step()) return std::nullopt;
    Account a{id,
              s.Text(0),
              s.Text(1),
              static_cast<int32_t>(s.Int(2)),
              static_cast<int32_t>(s.Int(3)),
              std::nullopt};
    if (!s.IsNull(4))
        a.bricks = GameRecord{static_cast<int32_t>(s.Int(5)), static_cast<int32_t>(s.Int(6)),
                              static_cast<int32_t>(s.Int(7)), s.Text(8)};
    return a;
}

void SqliteStore::AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) {
    std::lock_guard lock(mutex);
    Transaction([&] {
        Prepare(
            "INSERT INTO tokens(token_hash, account_id, created_at, used_at) "
            "VALUES(?1, ?2, ?3, ?3)")
            .Bind(tokenHash)
            .Bind(id)
            .Bind(now)
            .Step();
        Prepare(
            "DELETE FROM tokens WHERE account_id = ?1 AND token_hash NOT IN (SELECT token_hash "
            "FROM tokens WHERE account_id = ?1 ORDER BY created_at DESC, rowid DESC LIMIT ?2)")
            .Bind(id)
            .Bind(keep)
            .Step();
        return std::pair{true, 0};
    });
}

std::optional<TokenOwner> SqliteStore::FindToken(const std::string& tokenHash, int64_t now,
                                                 int64_t idleLimit) {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "SELECT a.id, a.username, t.used_at FROM tokens t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.token_hash = ?");
    if (!s.Bind(tokenHash).Step()) return std::nullopt;
    TokenOwner owner{s.Int(0), s.Text(1)};
    int64_t usedAt = s.Int(2);
    if (now - usedAt > idleLimit) {
        Prepare("DELETE FROM tokens WHERE token_hash = ?").Bind(tokenHash).Step();
        return std::nullopt;
    }
    if (now - usedAt >= kTokenTouchInterval)
        Prepare("UPDATE tokens SET used_at = ? WHERE token_hash = ?").Bind(now).Bind(tokenHash).Step();
    return owner;
}

bool SqliteStore::RevokeToken(const std::string& tokenHash) {
    std::lock_guard lock(mutex);
    auto s = Prepare("DELETE FROM tokens WHERE token_hash = ?");
    s.Bind(tokenHash).Step();
    return s.Changes() == 1;
}

template <typename F>
Purchase SqliteStore::EditRecord(int64_t id, const Receipt* receipt, F edit) {
    std::lock_guard lock(mutex);
    return Transaction([&] {
        GameRecord record;
        {
            auto read =
                Prepare("SELECT high_score, coins, gems, skins FROM bricks WHERE account_id = ?");
            if (!read.Bind(id).Step()) return std::pair{false, Purchase{Change::NotFound, {}}};
            record = {static_cast<int32_t>(read.Int(0)), static_cast<int32_t>(read.Int(1)),
                      static_cast<int32_t>(read.Int(2)), read.Text(3)};
        }
        Purchase p = edit(record);
        if (p.change != Change::Done) return std::pair{false, p};
        Prepare(
            "UPDATE bricks SET high_score = ?, coins = ?, gems = ?, skins = ? WHERE account_id = ?")
            .Bind(record.highScore)
            .Bind(record.coins)
            .Bind(record.gems)
            .Bind(record.skins)
            .Bind(id)
            .Step();
        if (!Record(id, receipt, p.outcome)) return std::pair{false, Purchase{Change::Repeated, {}}};
        return std::pair{true, p};
    });
}

Change SqliteStore::CreateGameRecord(int64_t id, const Receipt* receipt) {
    {
        std::lock_guard lock(mutex);
        Prepare("INSERT INTO bricks(account_id) VALUES(?) ON CONFLICT(account_id) DO NOTHING")
            .Bind(id)
            .Step();
    }
    return EditRecord(id, receipt, [](GameRecord& r) { return Purchase{Change::Done, {r, false}}; })
        .change;
}

Change SqliteStore::AddBalances(int64_t id, int32_t gems, int32_t coins, const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               return Purchase{AddToRecord(r, gems, coins), {r, false}};
           })
        .change;
}

Change SqliteStore::RaiseHighScore(int64_t id, int32_t score, const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               r.highScore = std::max(r.highScore, score);
               return Purchase{Change::Done, {r, false}};
           })
        .change;
}

Change SqliteStore::SetSkins(int64_t id, const std::string& skins, const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               r.skins = skins;
               return Purchase{Change::Done, {r, false}};
           })
        .change;
}

Purchase SqliteStore::BuySkin(int64_t id, int skin, int32_t coins, int32_t gems,
                              const Receipt* receipt) {
    return EditRecord(id, receipt,
                      [&](GameRecord& r) { return BuyIntoRecord(r, skin, coins, gems); });
}

std::vector<Account> SqliteStore::TopTen() {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "SELECT a.id, a.username, a.fullname, a.level, a.ads_watched, b.high_score, b.coins, "
        "b.gems, b.skins FROM bricks b JOIN accounts a ON a.id = b.account_id "
        "ORDER BY b.high_score DESC, b.account_id LIMIT 10");
    std::vector<Account> out;
    while (s.Step())
        out.push_back(
            Account{s.Int(0), s.Text(1), s.Text(2), static_cast<int32_t>(s.Int(3)),
                    static_cast<int32_t>(s.Int(4)),
                    GameRecord{static_cast<int32_t>(s.Int(5)), static_cast<int32_t>(s.Int(6)),
                               static_cast<int32_t>(s.Int(7)), s.Text(8)}});
    return out;
}

void SqliteStore::AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) {
    std::lock_guard lock(mutex);
    Transaction([&] {
        Prepare("INSERT INTO challenges(account_id, key, expires_at) VALUES(?, ?, ?)")
            .Bind(id)
            .Bind(key)
            .Bind(expiresAt)
            .Step();
        Prepare(
            "DELETE FROM challenges WHERE account_id = ?1 AND id NOT IN (SELECT id FROM "
            "challenges WHERE account_id = ?1 ORDER BY id DESC LIMIT ?2)")
            .Bind(id)
            .Bind(keep)
            .Step();
        return std::pair{true, 0};
    });
}

Change SqliteStore::SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads,
                                   const Receipt* receipt) {
    std::lock_guard lock(mutex);
    return Transaction([&] {
        auto spend = Prepare(
            "DELETE FROM challenges WHERE id = (SELECT id FROM challenges WHERE account_id = ? "
            "AND key = ? AND expires_at > ? LIMIT 1)");
        spend.Bind(id).Bind(key).Bind(now).Step();
        if (!spend.Changes()) return std::pair{false, Change::NotFound};
        auto count = Prepare(
            "UPDATE accounts SET ads_watched = ads_watched + ?2 WHERE id = ?1 "
            "AND " IN_RANGE("ads_watched + ?2"));
        count.Bind(id).Bind(ads).Step();
        if (!count.Changes()) return std::pair{false, Change::OutOfRange};
        if (!Record(id, receipt, {})) return std::pair{false, Change::Repeated};
        return std::pair{true, Change::Done};
    });
}

std::optional<StoredAnswer> SqliteStore::FindAnswer(int64_t id, const std::string& key) {
    std::lock_guard lock(mutex);
    auto s = Prepare("SELECT route, status, body FROM answers WHERE account_id = ? AND idem_key = ?");
    if (!s.Bind(id).Bind(key).Step()) return std::nullopt;
    return StoredAnswer{s.Text(0), static_cast<int>(s.Int(1)), s.Text(2)};
}

void SqliteStore::PruneAnswers(int64_t before) {
    std::lock_guard lock(mutex);
    Prepare("DELETE FROM answers WHERE created_at < ?").Bind(before).Step();
}

}  // namespace server
