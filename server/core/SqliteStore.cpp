#include "SqliteStore.h"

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
        if (rc == SQLITE_CONSTRAINT) throw Constraint();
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

    struct Constraint {};

private:
    sqlite3* db;
    sqlite3_stmt* s;
    int n = 0;
};

SqliteStore::SqliteStore(const std::string& path) {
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
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        Exec(AccountSchema("INTEGER PRIMARY KEY", "INTEGER").c_str());
    } catch (...) {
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

bool SqliteStore::CreateAccount(const std::string& username, const std::string& passwordHash,
                                const std::string& fullname, int32_t level) {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "INSERT INTO accounts(username, password_hash, fullname, level) VALUES(?, ?, ?, ?)");
    try {
        s.Bind(username).Bind(passwordHash).Bind(fullname).Bind(level).Step();
    } catch (Statement::Constraint&) {
        return false;
    }
    return true;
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
    Prepare("INSERT INTO tokens(token_hash, account_id, created_at) VALUES(?, ?, ?)")
        .Bind(tokenHash)
        .Bind(id)
        .Bind(now)
        .Step();
    Prepare(
        "DELETE FROM tokens WHERE account_id = ?1 AND token_hash NOT IN (SELECT token_hash FROM "
        "tokens WHERE account_id = ?1 ORDER BY created_at DESC, rowid DESC LIMIT ?2)")
        .Bind(id)
        .Bind(keep)
        .Step();
}

std::optional<std::pair<int64_t, std::string>> SqliteStore::FindToken(
    const std::string& tokenHash) {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "SELECT a.id, a.username FROM tokens t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.token_hash = ?");
    if (!s.Bind(tokenHash).Step()) return std::nullopt;
    return std::make_pair(s.Int(0), s.Text(1));
}

void SqliteStore::CreateGameRecord(int64_t id) {
    std::lock_guard lock(mutex);
    Prepare("INSERT INTO bricks(account_id) VALUES(?) ON CONFLICT(account_id) DO NOTHING")
        .Bind(id)
        .Step();
}

// Called with the lock held, after an update that changed no row.
Change SqliteStore::UpdatedRecord(int64_t id) {
    auto s = Prepare("SELECT 1 FROM bricks WHERE account_id = ?");
    return s.Bind(id).Step() ? Change::OutOfRange : Change::NotFound;
}

Change SqliteStore::AddBalances(int64_t id, int32_t gems, int32_t coins) {
    std::lock_guard lock(mutex);
    auto s = Prepare(
        "UPDATE bricks SET gems = gems + ?2, coins = coins + ?3 WHERE account_id = ?1 "
        "AND " IN_RANGE("gems + ?2") " AND " IN_RANGE("coins + ?3"));
    s.Bind(id).Bind(gems).Bind(coins).Step();
    return s.Changes() ? Change::Done : UpdatedRecord(id);
}

Change SqliteStore::RaiseHighScore(int64_t id, int32_t score) {
    std::lock_guard lock(mutex);
    auto s = Prepare("UPDATE bricks SET high_score = max(high_score, ?2) WHERE account_id = ?1");
    s.Bind(id).Bind(score).Step();
    return s.Changes() ? Change::Done : Change::NotFound;
}

Change SqliteStore::SetSkins(int64_t id, const std::string& skins) {
    std::lock_guard lock(mutex);
    auto s = Prepare("UPDATE bricks SET skins = ?2 WHERE account_id = ?1");
    s.Bind(id).Bind(skins).Step();
    return s.Changes() ? Change::Done : Change::NotFound;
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
    Prepare("INSERT INTO challenges(account_id, key, expires_at) VALUES(?, ?, ?)")
        .Bind(id)
        .Bind(key)
        .Bind(expiresAt)
        .Step();
    Prepare(
        "DELETE FROM challenges WHERE account_id = ?1 AND id NOT IN (SELECT id FROM challenges "
        "WHERE account_id = ?1 ORDER BY id DESC LIMIT ?2)")
        .Bind(id)
        .Bind(keep)
        .Step();
}

Change SqliteStore::SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads) {
    std::lock_guard lock(mutex);
    Exec("BEGIN IMMEDIATE");
    try {
        auto spend = Prepare(
            "DELETE FROM challenges WHERE id = (SELECT id FROM challenges WHERE account_id = ? "
            "AND key = ? AND expires_at > ? LIMIT 1)");
        spend.Bind(id).Bind(key).Bind(now).Step();
        Change result = Change::NotFound;
        if (spend.Changes()) {
            auto count = Prepare(
                "UPDATE accounts SET ads_watched = ads_watched + ?2 WHERE id = ?1 "
                "AND " IN_RANGE("ads_watched + ?2"));
            count.Bind(id).Bind(ads).Step();
            result = count.Changes() ? Change::Done : Change::OutOfRange;
        }
        Exec(result == Change::Done ? "COMMIT" : "ROLLBACK");
        return result;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace server
