// The stores under concurrent changes: signed balance changes from many threads, and from two
// stores sharing one database as two server processes do, add up exactly.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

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
    EXPECT_EQ(bricks->coins, -3 * kThreads * kEach);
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
    EXPECT_FALSE(store->FindToken("t1"));
    EXPECT_TRUE(store->FindToken("t2"));
    EXPECT_TRUE(store->FindToken("t4"));
    for (int i = 0; i < 5; ++i) store->AddChallenge(id, i, 5000, 3);
    EXPECT_EQ(store->SpendChallenge(id, 1, 1000, 1), server::Change::NotFound);
    EXPECT_EQ(store->SpendChallenge(id, 2, 1000, 1), server::Change::Done);
    // Reopening finds everything where it was left.
    store.reset();
    store = server::AccountStore::Open(db->address);
    EXPECT_EQ(store->LoadAccount(id)->adsWatched, 1);
    EXPECT_EQ(store->SpendChallenge(id, 4, 1000, 1), server::Change::Done);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
