// Load on the account server: N loopback clients, each with its own account and its own TLS
// connection, log in once and then send balance changes and best scores as fast as the server
// answers, for a fixed time. One or more real server processes serve them; with several, the
// clients are spread over them and the processes share one PostgreSQL database.
//
// At the end every account is read back by a fresh login: its balances must equal the sum of the
// changes its client saw accepted, and its best score the largest score accepted. Anything else
// is a lost (or invented) update, and the run fails.
//
//   bench_account_server --store sqlite [--clients 50] [--seconds 20]
//   tools/with-postgres.sh bench_account_server --store postgresql [--servers 2]
#include <fcntl.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Drives real server processes over TLS and checks their stored balances against tallies kept on
// the client side. main makes a certificate, starts the servers, registers one account per client,
// then runs one RunClient thread per account and joins them all before reading the tallies. The
// threads share no locks: each writes only its own ClientResult, and joining is what makes the
// numbers readable. Teardown order matters: the checking connection closes first, then the servers
// stop, then the database and the folder go.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// main clamps the three counts to at least 1, so the modulo that spreads clients over servers
// never divides by zero. A store other than "postgresql" runs on the SQLite path.
struct Options {
    std::string store = "sqlite";
    int clients = 50;
    int seconds = 20;
    int servers = 1;
};

struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
};

// Port 0 leaves the choice of port to the server, and the port file brings the number back. The
// wait for that file ends after 1000 polls of 5 ms, about 5 s; without it, port stays 0, which
// main takes as a failed start.
ServerProcess StartServer(const std::string& dir, const std::string& db, int index) {
    std::string portFile = dir + "/port" + std::to_string(index);
    std::vector<std::string> args = {
        SERVER_EXE, "--cert", dir + "/cert/cert.pem", "--key",  dir + "/cert/key.pem", "--db", db,
        "--port",   "0",      "--port-file",          portFile, "--threads",           "96"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = dir + "/server" + std::to_string(index) + ".log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ServerProcess p;
    // The pid is unspecified after a failed spawn; -1 makes the wait loop and StopServer skip it.
    if (posix_spawn(&p.pid, SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 1000 && p.pid > 0 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream(portFile) >> p.port;
    return p;
}

// Blocks until the process has exited, with no time limit, so the database is no longer in use by
// it when main drops it.
void StopServer(ServerProcess& p) {
    if (p.pid <= 0) return;
    kill(p.pid, SIGTERM);
    waitpid(p.pid, nullptr, 0);
}

// Succeeds only for statements that return no rows, such as CREATE or DROP DATABASE; a SELECT
// would report failure. PQfinish is needed even when the connection failed, because the handle is
// still allocated.
bool Admin(const std::string& address, const std::string& sql) {
    PGconn* c = PQconnectdb(address.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) std::cerr << PQresultErrorMessage(r);
        PQclear(r);
    } else {
        std::cerr << PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
}

std::unique_ptr<httplib::SSLClient> Client(const std::string& ca, int port) {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path(ca.c_str());
    // The generated certificate serves as its own authority: the servers present the same cert.pem
    // that is loaded here as the CA.
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    // Sends small requests at once, so Nagle's algorithm adds no delay to the measured latency.
    c->set_tcp_nodelay(true);
    c->set_connection_timeout(10);
    c->set_read_timeout(30);
    return c;
}

// gems, coins and maxScore move only on a 200 answer, which makes them the values the server must
// hold at the end. email has to be filled by registration before RunClient logs in with it.
struct ClientResult {
    std::string email;
    int64_t gems = 0, coins = 0;
    int maxScore = 0;
    int64_t accepted = 0, refused = 0, unanswered = 0;
    std::vector<double> latencyMs;
};

// Returns an empty token when there is no answer or the status is not 200; user, if given, is
// written only on success.
std::string LoginToken(httplib::SSLClient& c, const std::string& email, nlohmann::json* user) {
    auto r = c.Post("/api/tallyvest/login",
                    nlohmann::json{{"username", email}, {"password", "password1"}}.dump(),
                    "application/json");
    if (!r || r->status != 200) return {};
    auto j = nlohmann::json::parse(r->body);
    if (user) *user = j["user"];
    return j["token"];
}

void RunClient(ClientResult& out, const std::string& ca, int port, Clock::time_point end,
               unsigned seed) {
    auto c = Client(ca, port);
    std::string token = LoginToken(*c, out.email, nullptr);
    // A client that cannot log in counts as one unanswered request, which is enough to fail the
    // run.
    if (token.empty()) {
        ++out.unanswered;
        return;
    }
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    // The address is escaped ("@" becomes %40) because the same text goes into a query string and
    // into form bodies.
    std::string user = "username=" + httplib::detail::encode_query_param(out.email);
    c->Post(("/api/plinkard/addBricks?" + user).c_str(), auth, "", "application/json");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> gem(-5, 5), coin(-50, 50), score(0, 1000000);
    bool balance = true;
    while (Clock::now() < end) {
        std::string body;
        int g = 0, k = 0, s = 0;
        const char* path;
        if (balance) {
            g = gem(rng), k = coin(rng);
            // The server refuses a spend the balance does not cover: spend only what is there.
            if (out.gems + g < 0) g = -g;
            // Flipping the sign keeps the tally from going below zero: with 30 coins and a draw of
            // -50, 30 - 50 is negative, so +50 is sent and an accepted change leaves 80.
            if (out.coins + k < 0) k = -k;
            body = user + "&gemAmount=" + std::to_string(g) + "&coinAmount=" + std::to_string(k);
            path = "/api/plinkard/addGems";
        } else {
            s = score(rng);
            body = user + "&highscore=" + std::to_string(s);
            path = "/api/plinkard/addhighscore";
        }
        // Timing starts after the body is built, and the time is recorded whatever the outcome, so
        // timeouts show in the percentiles.
        auto start = Clock::now();
        auto r = c->Post(path, auth, body, "application/x-www-form-urlencoded");
        out.latencyMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The server may have applied a change whose answer never came, yet it is not tallied; the
        // account can then differ at the end.
        if (!r) {
            ++out.unanswered;
        } else if (r->status == 200) {
            ++out.accepted;
            if (balance) {
                out.gems += g;
                out.coins += k;
            } else {
                // An accepted score below the best leaves the best as it was: 700 then 400 still
                // expects 700.
                out.maxScore = std::max(out.maxScore, s);
            }
        } else {
            ++out.refused;
        }
        balance = !balance;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Flags are read in pairs, so a last flag without a value is ignored. A value that is not a
    // number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--store")
            o.store = value;
        else if (flag == "--clients")
            o.clients = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--seconds")
            o.seconds = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--servers")
            o.servers = std::max(1, std::atoi(value.c_str()));
        else {
            std::cerr << "unknown flag " << flag << "\n";
            return 2;
        }
    }
    // Writing to a connection the server has closed would otherwise kill the benchmark; ignored,
    // it is just a failed request.
    signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/bricks-load-XXXXXX";
    std::string dir = mkdtemp(pattern);

    // db is a file path for SQLite and a connection address for PostgreSQL; both reach the server
    // through --db.
    std::string db = dir + "/accounts.db", admin, dbName;
    if (o.store == "postgresql") {
        const char* base = std::getenv("BRICKS_TEST_POSTGRES");
        if (!base) {
            std::cerr << "Run under tools/with-postgres.sh (BRICKS_TEST_POSTGRES is not set)\n";
            return 2;
        }
        admin = base;
        dbName = "bricks_load_" + std::to_string(getpid());
        if (!Admin(admin, "CREATE DATABASE " + dbName)) return 1;
        size_t slash = admin.find("/postgres");
        db = admin.substr(0, slash) + "/" + dbName + admin.substr(slash + 9);
    } else if (o.servers > 1) {
        std::cerr << "note: several processes on one SQLite file share its write lock\n";
    }

    std::string make = std::string(SERVER_EXE) + " --make-cert " + dir + "/cert >/dev/null";
    if (std::system(make.c_str()) != 0) return 1;
    std::string ca = dir + "/cert/cert.pem";
    std::vector<ServerProcess> servers;
    for (int i = 0; i < o.servers; ++i) {
        servers.push_back(StartServer(dir, db, i));
        if (servers.back().port <= 0) {
            // Returning here leaves the folder in place, so the server's log can still be read.
            std::cerr << "server " << i << " did not start; see " << dir << "\n";
            return 1;
        }
    }

    // Accounts are made before the clock starts: registering is not what is measured.
    std::vector<ClientResult> results(o.clients);
    {
        std::atomic<int> failed{0};
        std::vector<std::thread> registering;
        for (int i = 0; i < o.clients; ++i)
            registering.emplace_back([&, i] {
                // results already has its full size, so the elements do not move while each thread
                // fills its own.
                results[i].email = "load" + std::to_string(i) + "@example.com";
                auto c = Client(ca, servers[i % servers.size()].port);
                auto r = c->Post("/api/tallyvest/register",
                                 nlohmann::json{{"username", results[i].email},
                                                {"password", "password1"},
                                                {"fullname", "Load" + std::to_string(i)}}
                                     .dump(),
                                 "application/json");
                if (!r || r->status != 201) ++failed;
            });
        for (auto& t : registering) t.join();
        if (failed) {
            std::cerr << failed << " accounts could not be registered\n";
            return 1;
        }
    }

    auto start = Clock::now();
    auto end = start + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i)
        threads.emplace_back(RunClient, std::ref(results[i]), ca, servers[i % servers.size()].port,
                             end, 1000u + i);
    for (auto& t : threads) t.join();
    // Includes requests still in flight at the deadline, so the rate is divided by the time really
    // spent.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    int64_t accepted = 0, refused = 0, unanswered = 0, lost = 0;
    for (auto& r : results) {
        all.insert(all.end(), r.latencyMs.begin(), r.latencyMs.end());
        accepted += r.accepted, refused += r.refused, unanswered += r.unanswered;
    }
    // Every account read back through the last server, which may not be the one that wrote it.
    auto check = Client(ca, servers.back().port);
    for (auto& r : results) {
        nlohmann::json user;
        // An account that cannot log in again counts as lost, as its balances cannot be confirmed.
        if (LoginToken(*check, r.email, &user).empty()) {
            ++lost;
            continue;
        }
        const auto& b = user["bricks"];
        if (b["gems"] != r.gems || b["coins"] != r.coins || b["highScore"] != r.maxScore) {
            ++lost;
            std::cerr << r.email << ": server " << b.dump() << ", accepted gems " << r.gems
                      << " coins " << r.coins << " best " << r.maxScore << "\n";
        }
    }
    check.reset();  // an idle kept-alive connection would hold the server's stop
    for (auto& s : servers) StopServer(s);
    // Goes through the admin address because a session cannot drop the database it is connected
    // to; FORCE ends sessions still open on it.
    if (!dbName.empty()) Admin(admin, "DROP DATABASE " + dbName + " WITH (FORCE)");

    std::sort(all.begin(), all.end());
    // Needs the sorted list and rounds the index down: with 200 samples, p99 is int(0.99 * 199) =
    // 197. The empty check also keeps size() - 1 from wrapping around.
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[size_t(p * (all.size() - 1))]; };
    std::printf(
        "store %s, %d server process(es), %d clients, %.1f s\n"
        "  requests %zu (%.0f/s): accepted %lld, refused %lld, unanswered %lld\n"
        "  latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n"
        "  accounts whose balances or best score differ from what was accepted: %lld of %d\n",
        o.store.c_str(), o.servers, o.clients, elapsed, all.size(), all.size() / elapsed,
        (long long)accepted, (long long)refused, (long long)unanswered, pct(0.5), pct(0.99),
        all.empty() ? 0.0 : all.back(), (long long)lost, o.clients);
    std::filesystem::remove_all(dir);
    // Refusals fail the run too, since clients only send spends their tally covers.
    return lost == 0 && refused == 0 && unanswered == 0 ? 0 : 1;
}
