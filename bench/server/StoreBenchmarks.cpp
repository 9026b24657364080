// The account store's costs, without HTTP: balance changes a second on SQLite with every commit
// synced to the disk (the server's setting) and with syncs left to checkpoints (what durability
// costs), logins a second through the password-hash pool at the server's own Argon2id costs, and
// a guesser's thousand wrong passwords against the login limits.
//
//   bench_account_store [--benchmark_filter=...]
// The SQLite file goes in BRICKS_BENCH_DIR (default: the current folder): put it on the disk the
// server would use, not on tmpfs, or the syncs cost nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "AccountService.h"
#include "Secrets.h"
#include "SqliteStore.h"
#include "TempFolder.h"

namespace {

void SqliteBalanceChanges(benchmark::State& state) {
    const char* dir = std::getenv("BRICKS_BENCH_DIR");
    std::string path = std::string(dir && *dir ? dir : ".") + "/bench-accounts.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    auto sync = state.range(0) ? server::SqliteStore::Sync::Full : server::SqliteStore::Sync::Normal;
    {
        server::SqliteStore sqlite(path, sync);
        server::AccountStore& store = sqlite;
        store.CreateAccount("bench@example.com", "h", "Bench", 0);
        int64_t id = store.FindLogin("bench@example.com")->id;
        store.CreateGameRecord(id);
        int n = 0;
        for (auto _ : state) {
            server::Receipt receipt{std::to_string(++n), "/api/plinkard/addGems", n, 200,
                                    [](const server::Outcome&) { return std::string("{}"); }};
            benchmark::DoNotOptimize(store.AddBalances(id, 1, 1, &receipt));
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}
BENCHMARK(SqliteBalanceChanges)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// `range(0)` pool threads, 64 callers at once; each iteration is one verification per caller.
void PasswordChecks(benchmark::State& state) {
    server::HashLimits limits;
    limits.threads = static_cast<int>(state.range(0));
    limits.queue = 64;
    server::Secrets secrets(limits);
    std::string hash = secrets.HashPassword("password1");
    constexpr int kCallers = 64;
    for (auto _ : state) {
        std::vector<std::thread> callers;
        for (int i = 0; i < kCallers; ++i)
            callers.emplace_back([&] { benchmark::DoNotOptimize(secrets.VerifyPassword("password1", hash)); });
        for (auto& t : callers) t.join();
    }
    state.SetItemsProcessed(state.iterations() * kCallers);
}
BENCHMARK(PasswordChecks)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 wrong passwords at one account as fast as the service answers, from one address
// (range 0) or each from an address of its own (range 1), at the server's own Argon2id costs.
// The service runs in process on a clock that is the real one plus what the benchmark steps:
// the server takes no setting that shortens the limit's window, so the minute it waits is
// stepped, not slept. The counters: wrong passwords answered 401 (hashed and judged) before the
// first 429, the 429s and how fast they come (no hash is spent on them), the right password
// during the wait (1: refused) and right after it (1: logged in).
void WrongGuesses(benchmark::State& state) {
    const bool spread = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder folder("bricks-bench");
        server::SqliteStore store(folder.path + "/accounts.db", server::SqliteStore::Sync::Full);
        int64_t stepped = 0;
        server::ServiceOptions options;
        options.clock = [&stepped] {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   stepped;
        };
        server::AccountService service(store, options);
        auto send = [&](const char* path, const std::string& password, const std::string& peer) {
            nlohmann::json body = {{"username", "ann@example.com"},
                                   {"password", password},
                                   {"fullname", "Ann"}};
            return service.Handle({"POST", path, "", "application/json", "", false, "", false,
                                   peer, body.dump()});
        };
        if (send("/api/tallyvest/register", "password1", "192.0.2.1").status != 201)
            state.SkipWithError("cannot register");
        state.ResumeTiming();

        int judged = 0, limited = 0, other = 0;
        int64_t retryAfter = 0;
        auto firstLimited = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) {
            if (i == judged && limited == 0) firstLimited = std::chrono::steady_clock::now();
            std::string peer = spread ? "198.51." + std::to_string(i / 250) + "." +
                                            std::to_string(i % 250 + 1)
                                      : "198.51.100.7";
            server::HttpReply r = send("/api/tallyvest/login", "wrong-one", peer);
            if (r.status == 401 && limited == 0)
                ++judged;
            else if (r.status == 429)
                ++limited, retryAfter = r.retryAfter;
            else
                ++other;
        }
        std::chrono::duration<double> refusing = std::chrono::steady_clock::now() - firstLimited;
        state.PauseTiming();
        bool refusedDuringWait = send("/api/tallyvest/login", "password1", "203.0.113.5").status == 429;
        stepped += retryAfter * 1000000;
        bool worksAfter = send("/api/tallyvest/login", "password1", "203.0.113.5").status == 200;
        state.ResumeTiming();
        state.counters["judged"] = judged;
        state.counters["limited"] = limited;
        state.counters["other"] = other;
        state.counters["retry_after_s"] = static_cast<double>(retryAfter);
        state.counters["limited_per_s"] = limited / refusing.count();
        state.counters["refused_in_wait"] = refusedDuringWait;
        state.counters["right_after_wait"] = worksAfter;
    }
    state.SetLabel(spread ? "1,000 addresses" : "one address");
}
BENCHMARK(WrongGuesses)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
