// The limits that hold against a hostile client: failed logins per account and per address, on
// a clock the test moves, and the bounded pool that runs password hashes.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "AccountService.h"
#include "HashPool.h"
#include "LoginLimiter.h"
#include "ServiceSkip.h"
#include "TestServer.h"

namespace {

using server::HttpReply;
using server::HttpRequest;

constexpr int64_t kSecond = 1000000;

class LoginLimitTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db = std::make_unique<servertest::TestDatabase>(GetParam());
        if (!db->Available()) SKIP_WITHOUT_SERVICE(db->skipReason);
        store = server::AccountStore::Open(db->address);
        server::ServiceOptions options = servertest::TestServer::Fast();
        options.clock = [this] { return clock; };
        service = std::make_unique<server::AccountService>(*store, options);
        for (const char* name : {"ann@example.com", "bob@example.com"}) {
            nlohmann::json user = {{"username", name}, {"password", "password1"}, {"fullname", "Abc"}};
            HttpRequest r{"POST", "/api/tallyvest/register", "", "application/json", "", false,
                          "", false, "192.0.2.1", user.dump()};
            ASSERT_EQ(service->Handle(r).status, 201);
        }
    }
    HttpReply Login(const std::string& name, const std::string& password,
                    const std::string& peer = "192.0.2.1") {
        nlohmann::json body = {{"username", name}, {"password", password}};
        return service->Handle({"POST", "/api/tallyvest/login", "", "application/json", "", false,
                                "", false, peer, body.dump()});
    }

    int64_t clock = 1'000'000'000'000'000;
    std::unique_ptr<servertest::TestDatabase> db;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::AccountService> service;
};

// Ten wrong passwords a minute, then a wait that doubles each time; the right password works
// again once the wait is over.
TEST_P(LoginLimitTest, WrongPasswordsMakeTheAccountWait) {
    for (int64_t wait : {60, 120, 240}) {
        for (int i = 0; i < 10; ++i) {
            clock += kSecond;
            ASSERT_EQ(Login("ann@example.com", "wrong-one", "198.51.100." + std::to_string(i)).status,
                      401);
        }
        HttpReply limited = Login("ann@example.com", "password1", "203.0.113.9");
        EXPECT_EQ(limited.status, 429);
        EXPECT_EQ(limited.retryAfter, wait);
        EXPECT_FALSE(limited.body.empty());
        // Another account is not held up.
        EXPECT_EQ(Login("bob@example.com", "password1", "203.0.113.9").status, 200);
        clock += (wait - 1) * kSecond;
        EXPECT_EQ(Login("ann@example.com", "password1", "203.0.113.9").retryAfter, 1);
        clock += kSecond;
    }
    EXPECT_EQ(Login("ann@example.com", "password1", "203.0.113.9").status, 200);
    // The right password forgets the account's failures: ten more are allowed.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(Login("ann@example.com", "wrong-one", "198.51.100.1").status, 401);
    EXPECT_EQ(Login("ann@example.com", "password1", "203.0.113.9").status, 200);
}

// One address guessing at many accounts is held up too, whatever account it tries next; an IPv6
// client counts by its /64 network.
TEST_P(LoginLimitTest, OneAddressGuessingAtManyAccounts) {
    struct Case {
        const char* guesser;
        const char* next;   // the address of the right password afterwards
        int status;
    };
    const Case cases[] = {
        {"192.0.2.50", "192.0.2.50", 429},
        {"192.0.2.51", "192.0.2.52", 200},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9", 429},
        {"2001:db8:1:3::1", "2001:db8:1:4::1", 200},
        {"::ffff:192.0.2.60", "192.0.2.60", 429},
        // A front that does not know the address does not put every client in one bucket.
        {"", "", 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(Login("nobody" + std::to_string(n++) + "@example.com", "password1", c.guesser)
                          .status,
                      401);
        EXPECT_EQ(Login("bob@example.com", "password1", c.next).status, c.status) << c.guesser;
        clock += 61 * kSecond;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, LoginLimitTest, ::testing::Values("sqlite", "postgresql"));

// The table never holds more keys than its size: the one seen longest ago goes first.
TEST(LoginLimiter, TableIsBounded) {
    server::LoginLimits limits;
    limits.failures = 2;
    limits.keys = 3;
    server::LoginLimiter limiter(limits);
    limiter.Failed("a", 0);
    limiter.Failed("a", 1);
    ASSERT_GT(limiter.Wait("a", 2), 0);
    for (const char* key : {"b", "c", "d"}) limiter.Failed(key, 3);
    EXPECT_EQ(limiter.Size(), 3u);
    EXPECT_EQ(limiter.Wait("a", 4), 0) << "the oldest key was dropped";
}

// A job that waits until the test lets it go.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> inside{0}, most{0};
    void Pass() {
        int now = ++inside;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
        --inside;
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

// Two threads hash at once and two more jobs may wait; a fifth caller is turned away at once,
// and every accepted job runs.
TEST(HashPool, RunsAFewAndTurnsAwayTheRest) {
    server::HashPool pool(2, 2);
    Gate gate;
    std::atomic<int> done{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&] {
            pool.Run([&] { gate.Pass(); });
            ++done;
        });
    while (gate.inside < 2 || pool.Waiting() < 2) std::this_thread::yield();
    EXPECT_THROW(pool.Run([] {}), server::HashersBusy);
    gate.Open();
    for (auto& t : callers) t.join();
    EXPECT_EQ(done, 4);
    EXPECT_EQ(gate.most, 2) << "never more hashes at once than threads";
    // An exception in a job reaches its caller.
    EXPECT_THROW(pool.Run([] { throw std::runtime_error("x"); }), std::runtime_error);
}

// With every hashing thread busy and the queue full, a login or a registration is answered at
// once with 503 and Retry-After instead of waiting, and is served again once a thread is free.
TEST(HashPool, AFullPoolAnswersBusy) {
    servertest::TestDatabase db("sqlite");
    auto store = server::AccountStore::Open(db.address);
    auto pool = std::make_shared<server::HashPool>(1, 1);
    server::ServiceOptions options = servertest::TestServer::Fast();
    options.hashPool = pool;
    server::AccountService service(*store, options);
    auto send = [&](const char* path) {
        nlohmann::json body = {{"username", "ann@example.com"}, {"password", "password1"},
                               {"fullname", "Ann"}};
        return service.Handle({"POST", path, "", "application/json", "", false, "", false,
                               "192.0.2.1", body.dump()});
    };
    Gate gate;
    std::thread holder([&] { pool->Run([&] { gate.Pass(); }); });
    while (gate.inside < 1) std::this_thread::yield();
    std::thread waiter([&] { pool->Run([] {}); });
    while (pool->Waiting() < 1) std::this_thread::yield();
    for (const char* path : {"/api/tallyvest/login", "/api/tallyvest/register"}) {
        HttpReply busy = send(path);
        EXPECT_EQ(busy.status, 503) << path;
        EXPECT_EQ(busy.retryAfter, 1) << path;
    }
    gate.Open();
    holder.join();
    waiter.join();
    EXPECT_EQ(send("/api/tallyvest/register").status, 201);
    EXPECT_EQ(send("/api/tallyvest/login").status, 200);
}

}  // namespace
