// The account store's costs, without HTTP: balance changes a second on SQLite with every commit
// synced to the disk (the server's setting) and with syncs left to checkpoints (what durability
// costs), and logins a second through the password-hash pool at the server's own Argon2id costs.
//
//   bench_account_store [--benchmark_filter=...]
// The SQLite file goes in BRICKS_BENCH_DIR (default: the current folder): put it on the disk the
// server would use, not on tmpfs, or the syncs cost nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "Secrets.h"
#include "SqliteStore.h"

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

}  // namespace

BENCHMARK_MAIN();
