// The account server against hostile clients, each scenario beside one ordinary player who logs
// in once and then reads the leaderboard over and over on a kept-alive connection; what counts
// is that player's latency (p50, p99, max) and the server's peak memory. Every scenario starts a
// fresh server process, so its peak is the scenario's own.
//
//   bench_server_limits [--seconds 20] [--only slow|flood|bomb|logins|baseline]
//
// Slow and idle clients need some 2,300 descriptors: run it with `ulimit -n 8192` (or as root,
// which raises the limit itself). Hostile clients are spread over 127.0.1.x, so the limit of
// connections per address (128) does not refuse them; the player comes from 127.0.0.1.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TlsProbe.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using servertest::TlsProbe;

struct Server {
    pid_t pid = -1;
    int port = 0;
};

Server Start(const std::string& dir, const std::vector<std::string>& extra) {
    std::string portFile = dir + "/port";
    std::filesystem::remove(portFile);
    std::filesystem::remove(dir + "/accounts.db");
    std::vector<std::string> args = {SERVER_EXE,       "--cert", dir + "/cert/cert.pem", "--key",
                                     dir + "/cert/key.pem", "--db", dir + "/accounts.db",
                                     "--port-file",    portFile};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = dir + "/server.log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Server s;
    if (posix_spawn(&s.pid, SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 1000 && s.pid > 0 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream(portFile) >> s.port;
    return s;
}

// Peak resident memory of the process so far, in MiB.
double PeakMiB(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (f >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            f >> kib;
            return kib / 1024;
        }
        std::getline(f, key);
    }
    return -1;
}

// CPU time the process has used so far, user and system, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    size_t after = stat.rfind(')');
    if (after == std::string::npos) return -1;
    std::istringstream fields(stat.substr(after + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(Server& s) {
    if (s.pid <= 0) return;
    kill(s.pid, SIGTERM);
    waitpid(s.pid, nullptr, 0);
}

std::unique_ptr<httplib::SSLClient> Client(int port) {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->enable_server_certificate_verification(false);
    c->set_connection_timeout(10);
    c->set_read_timeout(30);
    c->set_keep_alive(true);
    return c;
}

const char* kPassword = "password1";

std::string Register(int port, const std::string& email) {
    auto c = Client(port);
    nlohmann::json user = {{"username", email}, {"password", kPassword}, {"fullname", "Bench"}};
    c->Post("/api/tallyvest/register", user.dump(), "application/json");
    auto r = c->Post("/api/tallyvest/login",
                     nlohmann::json{{"username", email}, {"password", kPassword}}.dump(),
                     "application/json");
    if (!r || r->status != 200) return "";
    return nlohmann::json::parse(r->body)["token"];
}

struct Latency {
    std::vector<double> ms;
    int failures = 0;
    double Percentile(double p) const {
        if (ms.empty()) return -1;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, static_cast<size_t>(p * s.size()))];
    }
};

// The ordinary player: one login, then the leaderboard as fast as it comes, until `stop`.
Latency Player(int port, const std::atomic<bool>& stop) {
    Latency out;
    std::string token = Register(port, "player@example.com");
    if (token.empty()) {
        out.failures = 1;
        return out;
    }
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    auto c = Client(port);
    while (!stop) {
        auto begin = Clock::now();
        auto r = c->Get("/api/plinkard/TopTen", auth);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        if (r && r->status == 200)
            out.ms.push_back(ms);
        else
            ++out.failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return out;
}

std::string Hostile(int i) {
    return "127.0.1." + std::to_string(1 + i / 100);
}

// Runs until `stop`; sets `ready` once the attack is in place, and says what it did.
using Attack = std::function<std::string(int port, const std::atomic<bool>& stop,
                                         std::atomic<bool>& ready)>;

// Runs `attack` for the scenario's time beside the player, and prints one line.
void Scenario(const std::string& name, const std::string& dir, int seconds,
              const std::vector<std::string>& serverArgs,
              const Attack& attack) {
    Server s = Start(dir, serverArgs);
    if (s.port <= 0) {
        std::printf("%-10s the server did not start (see %s/server.log)\n", name.c_str(),
                    dir.c_str());
        return;
    }
    std::atomic<bool> stop{false}, ready{false};
    std::string note;
    std::thread attacker([&] { note = attack(s.port, stop, ready); });
    // The attack settles in first: idle connections take a few seconds to open.
    while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::atomic<bool> playerStop{false};
    Latency player;
    std::thread playing([&] { player = Player(s.port, playerStop); });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    playerStop = true;
    playing.join();
    double peak = PeakMiB(s.pid);
    double cpu = CpuSeconds(s.pid);
    stop = true;
    attacker.join();
    Stop(s);
    std::printf(
        "%-10s player: %zu reads, %d failed, p50 %.1f ms, p99 %.1f ms, max %.1f ms; server peak "
        "%.0f MiB, %.1f CPU s; %s\n",
        name.c_str(), player.ms.size(), player.failures, player.Percentile(0.5),
        player.Percentile(0.99), player.Percentile(1.0), peak, cpu, note.c_str());
    std::fflush(stdout);
}

// 2,000 connections that finish the handshake and then say nothing, and 256 that send a
// header one byte a second; whoever is cut comes back.
std::string SlowAndIdle(int port, const std::atomic<bool>& stop, std::atomic<bool>& ready) {
    std::vector<std::unique_ptr<TlsProbe>> idle;
    for (int i = 0; i < 2000 && !stop; ++i)
        idle.push_back(std::make_unique<TlsProbe>(port, Hostile(i)));
    int idleOpen = 0;
    for (auto& p : idle) idleOpen += p->Connected();
    std::atomic<int> cut{0}, bytes{0};
    std::vector<std::thread> slow;
    for (int i = 0; i < 256; ++i)
        slow.emplace_back([&, i] {
            const std::string header =
                "GET /api/plinkard/TopTen HTTP/1.1\r\nHost: a\r\nX-Slow: " + std::string(4000, 'x');
            while (!stop) {
                TlsProbe p(port, Hostile(2000 + i));
                for (size_t at = 0; !stop && at < header.size(); ++at) {
                    if (!p.Write(header.substr(at, 1)) || p.ClosedWithin(1)) {
                        ++cut;
                        break;
                    }
                    ++bytes;
                }
            }
        });
    ready = true;
    // The server closes a connection idle for 10 s: the idle ones come straight back.
    int reopened = 0;
    while (!stop) {
        for (size_t i = 0; i < idle.size() && !stop; ++i)
            if (idle[i]->ClosedWithin(0)) {
                idle[i] = std::make_unique<TlsProbe>(port, Hostile(static_cast<int>(i)));
                ++reopened;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& t : slow) t.join();
    return std::to_string(idleOpen) + " idle connections open (reopened " +
           std::to_string(reopened) + " times), 256 slow ones sent " +
           std::to_string(bytes.load()) + " bytes and were cut " + std::to_string(cut.load()) +
           " times";
}

// 64 connections that send header lines as fast as they can, 64 KiB a connection, again
// whenever they are refused.
std::string HeaderFlood(int port, const std::atomic<bool>& stop, std::atomic<bool>& ready) {
    ready = true;
    std::atomic<int> refused{0};
    std::atomic<long long> sent{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < 64; ++i)
        flood.emplace_back([&, i] {
            std::string lines;
            for (int n = 0; n < 512; ++n) lines += "X-Flood-" + std::to_string(n) + ": yes\r\n";
            while (!stop) {
                TlsProbe p(port, Hostile(i));
                p.Write("GET /api/plinkard/TopTen HTTP/1.1\r\nHost: a\r\n");
                // Twice what a connection may hold: past that a refused connection's bytes only
                // fill socket buffers, which costs this machine and not the server.
                for (size_t n = 0; !stop && n < 64 * 1024 && p.Write(lines); n += lines.size())
                    sent += static_cast<long long>(lines.size());
                if (TlsProbe::Parse(p.ReadToEnd(1)).status == 431) ++refused;
            }
        });
    for (auto& t : flood) t.join();
    return std::to_string(sent.load() >> 20) + " MiB of header lines sent, " +
           std::to_string(refused.load()) + " answered 431";
}

// 64 clients sending logins with compressed bodies (a few hundred bytes that would inflate to
// gigabytes), as fast as they are answered.
std::string CompressedBomb(int port, const std::atomic<bool>& stop, std::atomic<bool>& ready) {
    ready = true;
    std::atomic<int> refused{0}, other{0};
    std::vector<std::thread> bombs;
    for (int i = 0; i < 64; ++i)
        bombs.emplace_back([&, i] {
            std::string body(909, '\xff');
            const char* coding = i % 2 ? "br" : "gzip";
            std::string request = std::string("POST /api/tallyvest/login HTTP/1.1\r\nHost: a\r\n") +
                                  "Content-Type: application/json\r\nContent-Encoding: " + coding +
                                  "\r\nContent-Length: 909\r\nConnection: close\r\n\r\n" + body;
            while (!stop) {
                TlsProbe p(port, Hostile(i));
                p.Write(request);
                int status = TlsProbe::Parse(p.ReadToEnd(5)).status;
                (status == 415 ? refused : other)++;
            }
        });
    for (auto& t : bombs) t.join();
    return std::to_string(refused.load()) + " bombs answered 415, " + std::to_string(other.load()) +
           " otherwise";
}

// 64 clients logging in with the right password, nonstop, at the real hashing costs.
std::string Logins(int port, const std::atomic<bool>& stop, std::atomic<bool>& ready) {
    Register(port, "logins@example.com");
    ready = true;
    std::atomic<int> ok{0}, busy{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 64; ++i)
        clients.emplace_back([&] {
            auto c = Client(port);
            std::string body =
                nlohmann::json{{"username", "logins@example.com"}, {"password", kPassword}}.dump();
            while (!stop) {
                auto r = c->Post("/api/tallyvest/login", body, "application/json");
                if (r && r->status == 200)
                    ++ok;
                else if (r && (r->status == 503 || r->status == 429))
                    ++busy, std::this_thread::sleep_for(std::chrono::milliseconds(100));
                else
                    ++other;
            }
        });
    for (auto& t : clients) t.join();
    return std::to_string(ok.load()) + " logins, " + std::to_string(busy.load()) +
           " told to come back, " + std::to_string(other.load()) + " failed";
}

std::string Nothing(int, const std::atomic<bool>&, std::atomic<bool>& ready) {
    ready = true;
    return "no attack";
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 20;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--seconds") seconds = std::atoi(argv[i + 1]);
        if (flag == "--only") only = argv[i + 1];
    }
    signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 4096)
        std::fprintf(stderr, "only %llu descriptors: raise `ulimit -n` for the idle clients\n",
                     static_cast<unsigned long long>(files.rlim_cur));

    char pattern[] = "/tmp/bricks-limits-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::system((std::string(SERVER_EXE) + " --make-cert " + dir + "/cert >/dev/null").c_str());
    const std::vector<std::string> cheap = {"--hash-ops", "1", "--hash-memory-kib", "8192"};
    struct Entry {
        const char* name;
        std::vector<std::string> args;
        Attack attack;
    };
    const Entry entries[] = {
        {"baseline", cheap, Nothing},      {"slow", cheap, SlowAndIdle},
        {"flood", cheap, HeaderFlood},     {"bomb", cheap, CompressedBomb},
        {"logins", {}, Logins},
    };
    for (const Entry& e : entries)
        if (only.empty() || only == e.name) Scenario(e.name, dir, seconds, e.args, e.attack);
    std::filesystem::remove_all(dir);
    return 0;
}
