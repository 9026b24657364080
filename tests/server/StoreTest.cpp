// The stores under concurrent changes: signed balance changes from many threads, and from two
// stores sharing one database as two server processes do, add up exactly. Also what reaches the
// disk before a commit returns, token lifetimes, and what the store lets into a log line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PostgresStore.h"
#include "SqliteStore.h"
#include "ServiceSkip.h"
#include "TestServer.h"

namespace {

using servertest::TestDatabase;

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db = std::make_unique<TestDatabase>(GetParam());
        if (!db->Available()) SKIP_WITHOUT_SERVICE(db->skipReason);
    }
    std::unique_ptr<TestDatabase> db;
};

TEST_P(StoreTest, ConcurrentChangesAllCount) {
    // Two stores on one database stand for two server processes.
    auto first = server::AccountStore::Open(db->address);
    auto second = server::AccountStore::Open(db->address);
    ASSERT_TRUE(first->CreateAccount("a@example.com", "h", "Ann", 0));
    EXPECT_FALSE(second->CreateAccount("a@example.com", "h", "Ann", 0));
    int64_t id = first->FindLogin("a@example.com")->id;
    first->CreateGameRecord(id);
    second->CreateGameRecord(id);
    constexpr int kThreads = 8, kEach = 100;
    ASSERT_EQ(first->AddBalances(id, 0, 3 * kThreads * kEach), server::Change::Done);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            server::AccountStore& s = t % 2 ? *first : *second;
            for (int i = 0; i < kEach; ++i) {
                EXPECT_EQ(s.AddBalances(id, 1, -3), server::Change::Done);
                EXPECT_EQ(s.RaiseHighScore(id, t * kEach + i), server::Change::Done);
            }
        });
    for (auto& t : threads) t.join();

    auto bricks = second->LoadAccount(id)->bricks;
    ASSERT_TRUE(bricks);
    EXPECT_EQ(bricks->gems, kThreads * kEach);
    EXPECT_EQ(bricks->coins, 0);
    EXPECT_EQ(bricks->highScore, kThreads * kEach - 1);
}

TEST_P(StoreTest, ChallengeIsSpentByOneOfManyAtOnce) {
    auto first = server::AccountStore::Open(db->address);
    auto second = server::AccountStore::Open(db->address);
    ASSERT_TRUE(first->CreateAccount("a@example.com", "h", "Ann", 0));
    int64_t id = first->FindLogin("a@example.com")->id;
    first->AddChallenge(id, 1234, 2000, 16);

    std::atomic<int> spent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            server::AccountStore& s = t % 2 ? *first : *second;
            if (s.SpendChallenge(id, 1234, 1000, 1) == server::Change::Done) ++spent;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(spent, 1);
    EXPECT_EQ(first->LoadAccount(id)->adsWatched, 1);
}

TEST_P(StoreTest, OnlyTheNewestTokensAndChallengesStay) {
    auto store = server::AccountStore::Open(db->address);
    ASSERT_TRUE(store->CreateAccount("a@example.com", "h", "Ann", 0));
    int64_t id = store->FindLogin("a@example.com")->id;
    for (int i = 0; i < 5; ++i) store->AddToken(id, "t" + std::to_string(i), 100 + i, 3);
    const int64_t day = 24LL * 60 * 60 * 1000000;
    EXPECT_FALSE(store->FindToken("t1", 200, day));
    EXPECT_TRUE(store->FindToken("t2", 200, day));
    EXPECT_TRUE(store->FindToken("t4", 200, day));
    for (int i = 0; i < 5; ++i) store->AddChallenge(id, i, 5000, 3);
    EXPECT_EQ(store->SpendChallenge(id, 1, 1000, 1), server::Change::NotFound);
    EXPECT_EQ(store->SpendChallenge(id, 2, 1000, 1), server::Change::Done);
    // Reopening finds everything where it was left.
    store.reset();
    store = server::AccountStore::Open(db->address);
    EXPECT_EQ(store->LoadAccount(id)->adsWatched, 1);
    EXPECT_EQ(store->SpendChallenge(id, 4, 1000, 1), server::Change::Done);
}

// A token lasts from its last use; a use is written at most once a minute, so a use within a
// minute of the last written one does not move the end.
TEST_P(StoreTest, TokensLastFromTheirLastWrittenUse) {
    auto store = server::AccountStore::Open(db->address);
    ASSERT_TRUE(store->CreateAccount("a@example.com", "h", "Ann", 0));
    int64_t id = store->FindLogin("a@example.com")->id;
    const int64_t minute = server::AccountStore::kTokenTouchInterval, idle = 100 * minute;
    store->AddToken(id, "t", 0, 16);
    struct Use {
        int64_t at;
        bool found;
    };
    // Uses at 30 s (not written) and at 90 minutes (written); the token ends 100 minutes later.
    const Use uses[] = {{minute / 2, true},
                        {90 * minute, true},
                        {190 * minute, true},
                        {290 * minute + 1, false},
                        {290 * minute, false}};
    for (const Use& u : uses) EXPECT_EQ(store->FindToken("t", u.at, idle).has_value(), u.found) << u.at;
    store->AddToken(id, "u", 0, 16);
    EXPECT_TRUE(store->RevokeToken("u"));
    EXPECT_FALSE(store->RevokeToken("u"));
    EXPECT_FALSE(store->FindToken("u", 1, idle));
}

// Two stores racing with one Idempotency-Key: exactly one applies it, and the other learns that
// its twin did.
TEST_P(StoreTest, OneKeyAppliesOnceUnderRaces) {
    auto first = server::AccountStore::Open(db->address);
    auto second = server::AccountStore::Open(db->address);
    ASSERT_TRUE(first->CreateAccount("a@example.com", "h", "Ann", 0));
    int64_t id = first->FindLogin("a@example.com")->id;
    first->CreateGameRecord(id);
    constexpr int kKeys = 20, kThreads = 4;
    std::atomic<int> done{0}, repeated{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            server::AccountStore& s = t % 2 ? *first : *second;
            for (int k = 0; k < kKeys; ++k) {
                server::Receipt r{"key" + std::to_string(k), "/add", 1, 200,
                                  [](const server::Outcome& o) { return std::to_string(o.record.coins); }};
                server::Change c = s.AddBalances(id, 0, 10, &r);
                if (c == server::Change::Done) ++done;
                if (c == server::Change::Repeated) ++repeated;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(done, kKeys);
    EXPECT_EQ(repeated, kKeys * (kThreads - 1));
    EXPECT_EQ(first->LoadAccount(id)->bricks->coins, 10 * kKeys);
    auto answer = first->FindAnswer(id, "key0");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->route, "/add");
    EXPECT_GE(std::stoi(answer->body), 10);
    first->PruneAnswers(2);
    EXPECT_FALSE(first->FindAnswer(id, "key0"));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"));

// Counts the syncs of SQLite's write-ahead log: a wrapper around the default file system that
// passes every call on.
struct SyncCounter {
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool wal;
    };
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline std::atomic<int> walSyncs{0};

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    SyncCounter() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "sync-counter";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
            File* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            file->wal = flags & SQLITE_OPEN_WAL;
            int rc = real->xOpen(real, name, file->real, flags, out);
            file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &methods : nullptr;
            if (file->real->pMethods) methods.iVersion = file->real->pMethods->iVersion;
            return rc;
        };
        methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return Real(f)->pMethods->xTruncate(Real(f), n);
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            if (reinterpret_cast<File*>(f)->wal) ++walSyncs;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int drop) {
            return Real(f)->pMethods->xShmUnmap(Real(f), drop);
        };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, out);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

// An acknowledged change is on the disk: every commit syncs the write-ahead log. (With
// synchronous=NORMAL, the way to measure what that costs, 20 commits sync nothing.)
TEST(SqliteStoreDurability, EveryCommitReachesTheDisk) {
    const std::pair<server::SqliteStore::Sync, bool> cases[] = {
        {server::SqliteStore::Sync::Full, true}, {server::SqliteStore::Sync::Normal, false}};
    for (auto [sync, synced] : cases) {
        TestDatabase db("sqlite");
        SyncCounter counter;
        server::SqliteStore sqlite(db.address, sync);
        server::AccountStore& store = sqlite;
        ASSERT_TRUE(store.CreateAccount("a@example.com", "h", "Ann", 0));
        int64_t id = store.FindLogin("a@example.com")->id;
        store.CreateGameRecord(id);
        SyncCounter::walSyncs = 0;
        for (int i = 0; i < 20; ++i) ASSERT_EQ(store.AddBalances(id, 1, 1), server::Change::Done);
        if (synced)
            EXPECT_GE(SyncCounter::walSyncs, 20);
        else
            EXPECT_EQ(SyncCounter::walSyncs, 0);
    }
}

// Whatever form the address gives the password in, no log line shows it, nor does the error a
// store throws when it cannot connect.
TEST(StoreLog, PasswordsAreMasked) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://ann:s3cret@db.example/bricks", "postgresql://ann:***@db.example/bricks"},
        {"postgres://ann:s3cret@db.example:5433/bricks?sslmode=require",
         "postgres://ann:***@db.example:5433/bricks?sslmode=require"},
        {"postgresql://ann@db.example/bricks?password=s3cret",
         "postgresql://ann@db.example/bricks?password=***"},
        {"postgresql://ann@db.example/bricks?sslmode=require&password=s3cret&connect_timeout=2",
         "postgresql://ann@db.example/bricks?sslmode=require&password=***&connect_timeout=2"},
        {"postgresql://ann:s3cret@db.example/bricks?password=s3cret",
         "postgresql://ann:***@db.example/bricks?password=***"},
        {"postgresql://ann@db.example/bricks", "postgresql://ann@db.example/bricks"},
        {"host=db.example password=s3cret dbname=bricks", "host=db.example password=*** dbname=bricks"},
        {"host=db.example password = 's3 cr\\'et' dbname=bricks",
         "host=db.example password = *** dbname=bricks"},
        {"accounts.db", "accounts.db"},
    };
    for (auto [address, masked] : cases) EXPECT_EQ(server::MaskPassword(address), masked) << address;

    // Nothing listens in an empty folder: the connection fails and says where it went.
    TestDatabase db("sqlite");
    const std::string address =
        "postgresql://ann@/bricks?host=" + db.folder + "&password=s3cret&connect_timeout=2";
    try {
        server::PostgresStore store(address, 1);
        ADD_FAILURE() << "connected to nothing";
    } catch (const server::StoreError& e) {
        std::string why = e.what();
        EXPECT_EQ(why.find("s3cret"), std::string::npos) << why;
        EXPECT_NE(why.find("password=***"), std::string::npos) << why;
    }
}

}  // namespace
