/*
 * Keeps accounts, tokens, game records, challenges and recorded answers in PostgreSQL through
 * libpq. Each call borrows one connection as a Lease, runs its SQL through Query, and gives the
 * connection back when the Lease goes out of scope. Changes to an existing game record go through
 * EditRecord, which locks the row, lets a callback alter a copy in memory, writes it back and
 * records the receipt in one transaction. All threads share the idle list and the open count under
 * one mutex. A thread that holds a Lease must not take a second one, since a full pool could then
 * wait for itself.
 */
#include "PostgresStore.h"

#include "StoreSql.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace server {

// One query's outcome; a failed query throws, and marks the connection for a health check.
class PostgresStore::Result {
public:
    // Parameters travel as C strings in text form, so each ends at its first zero byte; casts in
    // the SQL such as $1::bigint turn them into numbers. The pointers refer to strings in the
    // caller's list, which outlives the call.
    Result(PGconn* conn, const char* sql, std::initializer_list<std::string> params) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // Without parameters the text may hold several statements (the schema).
        r = values.empty() ? PQexec(conn, sql)
                           : PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr,
                                          values.data(), nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
            // The message was copied first because the result owns it. A constructor that throws
            // gets no destructor call, so the result has to be freed here.
            PQclear(r);
            throw StoreError("PostgreSQL: " + why);
        }
    }
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int Rows() const { return PQntuples(r); }
    // libpq gives the row count as text, empty for commands that have none, which reads as 0.
    int Changed() const { return std::atoi(PQcmdTuples(r)); }
    bool IsNull(int row, int col) const { return PQgetisnull(r, row, col); }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r, row, col), PQgetlength(r, row, col));
    }
    int64_t Int(int row, int col) const {
        return std::strtoll(PQgetvalue(r, row, col), nullptr, 10);
    }

private:
    PGresult* r = nullptr;
};

// A connection borrowed from the pool for one call. A connection that broke is closed on return,
// and the next call opens a fresh one.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : store(store), conn(store.Acquire()) {}
    // PQstatus tells what libpq already knows and sends nothing to the server. After a plain SQL
    // error the connection is still CONNECTION_OK and goes back to the pool.
    ~Lease() { store.Release(conn, PQstatus(conn) == CONNECTION_OK); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Result Query(const char* sql, std::initializer_list<std::string> params = {}) {
        return Result(conn, sql, params);
    }
    // Runs `body` inside a transaction, rolling back when it throws or returns false.
    template <typename F>
    auto Transaction(F body) {
        // BEGIN stands outside the try, as there is nothing to roll back when it fails. The body
        // returns a pair: whether to commit, and the value the caller gets either way.
        Query("BEGIN");
        try {
            auto [commit, value] = body();
            Query(commit ? "COMMIT" : "ROLLBACK");
            return value;
        } catch (...) {
            // Sent directly and not through Query, which would throw again on a broken connection
            // and replace the error being reported. PQclear accepts a null result.
            PQclear(PQexec(conn, "ROLLBACK"));
            throw;
        }
    }

private:
    PostgresStore& store;
    PGconn* conn;
};

// Connects at once, so an unreachable database throws from the constructor. The pool size is
// raised to at least 1, because with 0 Acquire would wait forever.
PostgresStore::PostgresStore(const std::string& address, int poolSize)
    : address(address), poolSize(poolSize < 1 ? 1 : poolSize) {
    char* error = nullptr;
    // libpq hands back the password decoded, for instance with %20 in a URI turned into a space,
    // and that is the form Masked looks for. An address it cannot parse gives null and leaves the
    // password empty.
    if (PQconninfoOption* options = PQconninfoParse(address.c_str(), &error)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (std::string(o->keyword) == "password" && o->val) password = o->val;
        PQconninfoFree(options);
    }
    PQfreemem(error);
    // The advisory lock lets several servers starting at once create the tables one at a time.
    Lease db(*this);
    db.Transaction([&] {
        // The lock belongs to the transaction, whose commit or rollback releases it, so it comes
        // before the schema statements and nothing unlocks it.
        db.Query("SELECT pg_advisory_xact_lock(727274)");
        db.Query(
            AccountSchema("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY", "BIGINT").c_str());
        // A tokens table that lacks the column gets it, with 0 in the rows already there;
        // otherwise this does nothing.
        db.Query("ALTER TABLE tokens ADD COLUMN IF NOT EXISTS used_at BIGINT NOT NULL DEFAULT 0");
        db.Query(kTokensUsedSince);
        return std::pair{true, 0};
    });
}

// Closes idle connections only, so every Lease must have ended before the store is destroyed.
PostgresStore::~PostgresStore() {
    for (PGconn* c : idle) PQfinish(c);
}

std::string PostgresStore::Masked(const std::string& text) const {
    std::string out = text;
    if (password.empty()) return out;
    // The search resumes after the three stars just written, so a password that itself contains a
    // star cannot loop forever: with "*" as the password, "a*b" becomes "a***b" and the search
    // goes on at "b".
    for (size_t at = out.find(password); at != std::string::npos; at = out.find(password, at + 3))
        out.replace(at, password.size(), "***");
    return out;
}

PGconn* PostgresStore::Connect() {
    PGconn* conn = PQconnectdb(address.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message is masked by the decoded password and the address below by the password as
        // written, since the two spellings can differ. The text is copied before PQfinish frees
        // it.
        std::string why = Masked(PQerrorMessage(conn));
        PQfinish(conn);
        throw StoreError("Cannot reach PostgreSQL at " + MaskPassword(address) + ": " + why);
    }
    // Our own queries print no notices; silence the server's ("relation exists, skipping").
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    return conn;
}

// Blocks without a time limit until a connection is idle or a new one may be opened. The open
// count covers idle and borrowed connections and those still being made.
PGconn* PostgresStore::Acquire() {
    std::unique_lock lock(mutex);
    freed.wait(lock, [&] { return !idle.empty() || open < poolSize; });
    if (!idle.empty()) {
        PGconn* c = idle.back();
        idle.pop_back();
        return c;
    }
    // The slot is claimed before the mutex is released, so that threads connecting at the same
    // moment cannot exceed poolSize, while a slow connect holds up nobody who returns or reuses a
    // connection.
    ++open;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        lock.lock();
        // Without giving the slot back, each failed connect would shrink the pool for good and in
        // the end block every caller.
        --open;
        freed.notify_one();
        throw;
    }
}

void PostgresStore::Release(PGconn* conn, bool healthy) {
    std::lock_guard lock(mutex);
    if (healthy) {
        idle.push_back(conn);
    } else {
        PQfinish(conn);
        --open;
    }
    // Either branch makes room for one caller, with an idle connection or with a free slot, so
    // waking one is enough.
    freed.notify_one();
}

namespace {
std::string Str(int64_t v) {
    return std::to_string(v);
}
}  // namespace

// Inside a transaction: false when the key was recorded already, by a request that raced this
// one (the insert waits for that one's transaction to end).
bool PostgresStore::Record(Lease& db, int64_t id, const Receipt* receipt, const Outcome& outcome) {
    if (!receipt) return true;
    // A key already there gives 0 changed rows instead of an error, which would abort the whole
    // transaction. The caller must roll back on false, or its change would stand without a key.
    return db.Query("INSERT INTO answers(account_id, idem_key, route, status, body, created_at) "
                    "VALUES($1::bigint, $2, $3, $4::int, $5, $6::bigint) ON CONFLICT DO NOTHING",
                    {Str(id), receipt->key, receipt->route, Str(receipt->status),
                     receipt->body ? receipt->body(outcome) : std::string(), Str(receipt->at)})
               .Changed() == 1;
}

bool PostgresStore::CreateAccount(const std::string& username, const std::string& passwordHash,
                                  const std::string& fullname, int32_t level,
                                  const Receipt* receipt) {
    Lease db(*this);
    return db.Transaction([&] {
        Result made = db.Query(
            "INSERT INTO accounts(username, password_hash, fullname, level) "
            "VALUES($1, $2, $3, $4::int) ON CONFLICT (username) DO NOTHING RETURNING id",
            {username, passwordHash, fullname, Str(level)});
        // A taken name returns no row, so the id is read only after the row count is checked. The
        // receipt is stored under the new account's id, with an empty outcome.
        bool ok = made.Rows() == 1 && Record(db, made.Int(0, 0), receipt, {});
        return std::pair{ok, ok};
    });
}

std::optional<StoredLogin> PostgresStore::FindLogin(const std::string& username) {
    Lease db(*this);
    Result r = db.Query("SELECT id, password_hash FROM accounts WHERE username = $1", {username});
    if (r.Rows() == 0) return std::nullopt;
    return StoredLogin{r.Int(0, 0), r.Text(0, 1)};
}

std::optional<Account> PostgresStore::LoadAccount(int64_t id) {
    Lease db(*this);
    Result r = db.Query(
        "SELECT a.username, a.fullname, a.level, a.ads_watched, b.account_id, b.high_score, "
        "b.coins, b.gems, b.skins FROM accounts a LEFT JOIN bricks b ON b.account_id = a.id "
        "WHERE a.id = $1::bigint",
        {Str(id)});
    if (r.Rows() == 0) return std::nullopt;
    Account a{id,
              r.Text(0, 0),
              r.Text(0, 1),
              static_cast<int32_t>(r.Int(0, 2)),
              static_cast<int32_t>(r.Int(0, 3)),
              std::nullopt};
    // The joined account_id is null only when there is no bricks row, which tells a missing record
    // from one full of zeros.
    if (!r.IsNull(0, 4))
        a.bricks = GameRecord{static_cast<int32_t>(r.Int(0, 5)), static_cast<int32_t>(r.Int(0, 6)),
                              static_cast<int32_t>(r.Int(0, 7)), r.Text(0, 8)};
    return a;
}

void PostgresStore::AddToken(int64_t id, const std::string& tokenHash, int64_t now, int keep) {
    Lease db(*this);
    std::string account = Str(id);
    db.Transaction([&] {
        // The time goes into both created_at and used_at, so a new token's idle time starts when
        // it is made.
        db.Query(
            "INSERT INTO tokens(token_hash, account_id, created_at, used_at) VALUES($1, "
            "$2::bigint, $3::bigint, $3::bigint)",
            {tokenHash, account, Str(now)});
        // With keep at 3, a fourth token pushes out the one with the oldest created_at. The insert
        // and this trim commit together.
        db.Query(
            "DELETE FROM tokens WHERE account_id = $1::bigint AND token_hash NOT IN (SELECT "
            "token_hash FROM tokens WHERE account_id = $1::bigint ORDER BY created_at DESC "
            "LIMIT $2::int)",
            {account, Str(keep)});
        return std::pair{true, 0};
    });
}

std::optional<TokenOwner> PostgresStore::FindToken(const std::string& tokenHash, int64_t now,
                                                   int64_t idleLimit) {
    Lease db(*this);
    Result r = db.Query(
        "SELECT a.id, a.username, t.used_at FROM tokens t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.token_hash = $1",
        {tokenHash});
    if (r.Rows() == 0) return std::nullopt;
    int64_t usedAt = r.Int(0, 2);
    if (now - usedAt > idleLimit) {
        db.Query("DELETE FROM tokens WHERE token_hash = $1", {tokenHash});
        return std::nullopt;
    }
    // A token marked at second 0 is read at second 59 without a write and marked again at second
    // 60. GREATEST keeps a slower request with an earlier time from moving the mark back.
    if (now - usedAt >= kTokenTouchInterval)
        db.Query("UPDATE tokens SET used_at = GREATEST(used_at, $2::bigint) WHERE token_hash = $1",
                 {tokenHash, Str(now)});
    return TokenOwner{r.Int(0, 0), r.Text(0, 1)};
}

bool PostgresStore::RevokeToken(const std::string& tokenHash) {
    Lease db(*this);
    return db.Query("DELETE FROM tokens WHERE token_hash = $1", {tokenHash}).Changed() == 1;
}

// Runs `edit` on a copy of the record while its row is locked. The callback changes the copy in
// place and returns the verdict with the outcome for the receipt; only Done leads to a write.
template <typename F>
Purchase PostgresStore::EditRecord(int64_t id, const Receipt* receipt, F edit) {
    Lease db(*this);
    std::string account = Str(id);
    return db.Transaction([&] {
        // The row stays locked to the end: a concurrent change waits and then reads this one's
        // result.
        Result read = db.Query(
            "SELECT high_score, coins, gems, skins FROM bricks WHERE account_id = $1::bigint "
            "FOR UPDATE",
            {account});
        if (read.Rows() == 0) return std::pair{false, Purchase{Change::NotFound, {}}};
        GameRecord record{static_cast<int32_t>(read.Int(0, 0)), static_cast<int32_t>(read.Int(0, 1)),
                          static_cast<int32_t>(read.Int(0, 2)), read.Text(0, 3)};
        Purchase p = edit(record);
        // A refusal rolls back before Record is reached, so its key is not kept and the same key
        // can be tried again later.
        if (p.change != Change::Done) return std::pair{false, p};
        db.Query(
            "UPDATE bricks SET high_score = $2::int, coins = $3::int, gems = $4::int, skins = $5 "
            "WHERE account_id = $1::bigint",
            {account, Str(record.highScore), Str(record.coins), Str(record.gems), record.skins});
        // The row is already updated at this point; returning false rolls that back, so a repeated
        // key leaves the record as the first request made it.
        if (!Record(db, id, receipt, p.outcome))
            return std::pair{false, Purchase{Change::Repeated, {}}};
        return std::pair{true, p};
    });
}

Change PostgresStore::CreateGameRecord(int64_t id, const Receipt* receipt) {
    {
        // The inner scope returns the connection before EditRecord borrows its own. Holding both
        // would hang forever in a pool of one. The insert commits by itself, and EditRecord then
        // reads whichever row is there, new or old.
        Lease db(*this);
        db.Query(
            "INSERT INTO bricks(account_id) VALUES($1::bigint) ON CONFLICT (account_id) DO "
            "NOTHING",
            {Str(id)});
    }
    return EditRecord(id, receipt, [](GameRecord& r) { return Purchase{Change::Done, {r, false}}; })
        .change;
}

Change PostgresStore::AddBalances(int64_t id, int32_t gems, int32_t coins,
                                  const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               // Members in braces are initialised from left to right, so AddToRecord has changed
               // r before it is copied into the outcome.
               return Purchase{AddToRecord(r, gems, coins), {r, false}};
           })
        .change;
}

Change PostgresStore::RaiseHighScore(int64_t id, int32_t score, const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               // A score that is not higher still counts as Done: the row is written with its old
               // best and the receipt is recorded.
               r.highScore = std::max(r.highScore, score);
               return Purchase{Change::Done, {r, false}};
           })
        .change;
}

Change PostgresStore::SetSkins(int64_t id, const std::string& skins, const Receipt* receipt) {
    return EditRecord(id, receipt, [&](GameRecord& r) {
               r.skins = skins;
               return Purchase{Change::Done, {r, false}};
           })
        .change;
}

Purchase PostgresStore::BuySkin(int64_t id, int skin, int32_t coins, int32_t gems,
                                const Receipt* receipt) {
    // The verdict, the record and the charged flag come from BuyIntoRecord as they are, and the
    // flag reaches the receipt's body through the outcome.
    return EditRecord(id, receipt,
                      [&](GameRecord& r) { return BuyIntoRecord(r, skin, coins, gems); });
}

std::vector<Account> PostgresStore::TopTen() {
    Lease db(*this);
    // Starting from bricks leaves out accounts without a game record. Ids are handed out in rising
    // order, so account_id settles equal scores.
    Result r = db.Query(
        "SELECT a.id, a.username, a.fullname, a.level, a.ads_watched, b.high_score, b.coins, "
        "b.gems, b.skins FROM bricks b JOIN accounts a ON a.id = b.account_id "
        "ORDER BY b.high_score DESC, b.account_id LIMIT 10");
    std::vector<Account> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back(
            Account{r.Int(i, 0), r.Text(i, 1), r.Text(i, 2), static_cast<int32_t>(r.Int(i, 3)),
                    static_cast<int32_t>(r.Int(i, 4)),
                    GameRecord{static_cast<int32_t>(r.Int(i, 5)), static_cast<int32_t>(r.Int(i, 6)),
                               static_cast<int32_t>(r.Int(i, 7)), r.Text(i, 8)}});
    return out;
}

void PostgresStore::AddChallenge(int64_t id, int32_t key, int64_t expiresAt, int keep) {
    Lease db(*this);
    std::string account = Str(id);
    db.Transaction([&] {
        db.Query(
            "INSERT INTO challenges(account_id, key, expires_at) VALUES($1::bigint, $2::int, "
            "$3::bigint)",
            {account, Str(key), Str(expiresAt)});
        // Ordered by id, so the latest inserted stay whatever their expiry times; expired
        // challenges count towards `keep` until they are pushed out.
        db.Query(
            "DELETE FROM challenges WHERE account_id = $1::bigint AND id NOT IN (SELECT id FROM "
            "challenges WHERE account_id = $1::bigint ORDER BY id DESC LIMIT $2::int)",
            {account, Str(keep)});
        return std::pair{true, 0};
    });
}

Change PostgresStore::SpendChallenge(int64_t id, int32_t key, int64_t now, int32_t ads,
                                     const Receipt* receipt) {
    Lease db(*this);
    std::string account = Str(id);
    return db.Transaction([&] {
        // A second spender of the same challenge waits for the first and then finds it gone.
        Result spent = db.Query(
            "DELETE FROM challenges WHERE id = (SELECT id FROM challenges WHERE account_id = "
            "$1::bigint AND key = $2::int AND expires_at > $3::bigint LIMIT 1 FOR UPDATE)",
            {account, Str(key), Str(now)});
        if (!spent.Changed()) return std::pair{false, Change::NotFound};
        // The sum is checked in bigint, where 2147483647 + 1 does not overflow, and a row that
        // fails the check is left alone, so the int addition in SET is not reached for it.
        Result counted = db.Query(
            "UPDATE accounts SET ads_watched = ads_watched + $2::int WHERE "
            "id = $1::bigint AND " IN_RANGE("ads_watched::bigint + $2::int"),
            {account, Str(ads)});
        // Rolling back also undoes the delete above, so the challenge stays unspent here and when
        // the key is repeated.
        if (!counted.Changed()) return std::pair{false, Change::OutOfRange};
        if (!Record(db, id, receipt, {})) return std::pair{false, Change::Repeated};
        return std::pair{true, Change::Done};
    });
}

std::optional<StoredAnswer> PostgresStore::FindAnswer(int64_t id, const std::string& key) {
    Lease db(*this);
    // The lookup takes account and key together, so the same key sent by two accounts names two
    // separate answers.
    Result r = db.Query(
        "SELECT route, status, body FROM answers WHERE account_id = $1::bigint AND idem_key = $2",
        {Str(id), key});
    if (r.Rows() == 0) return std::nullopt;
    return StoredAnswer{r.Text(0, 0), static_cast<int>(r.Int(0, 1)), r.Text(0, 2)};
}

void PostgresStore::PruneAnswers(int64_t before) {
    Lease db(*this);
    // An answer recorded exactly at `before` is kept.
    db.Query("DELETE FROM answers WHERE created_at < $1::bigint", {Str(before)});
}

}  // namespace server
