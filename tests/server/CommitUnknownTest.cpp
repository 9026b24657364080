// A change whose COMMIT got no answer may or may not have happened. The device sends it again
// with the same Idempotency-Key, and the key, written in the change's own transaction, makes the
// re-send apply it exactly once either way. A fault proxy between the store and PostgreSQL cuts
// the connection at the COMMIT: before it reaches the database, or after the database has
// committed but before the answer comes back.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "AccountService.h"
#include "ServiceSkip.h"
#include "TestServer.h"

namespace {

using server::HttpReply;
using server::HttpRequest;

// Runs the account service against PostgreSQL through a relay that can drop one connection at its
// COMMIT, and reads the outcome through a second store that bypasses the relay. UnixSocket makes
// the sockets for both sides of the relay and returns -1 on failure. The relay's thread alone
// handles the socket pairs while it runs; the test's thread steers it through atomics. The account
// is set up with the relay passing everything on, then one addGems is cut and sent again under the
// same key.
int UnixSocket(const std::string& path, bool listening) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The struct starts zeroed and its last byte is left alone, so the path stays null-terminated.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    auto* addr = reinterpret_cast<sockaddr*>(&a);
    bool ok = listening ? bind(fd, addr, sizeof a) == 0 && listen(fd, 16) == 0
                        : connect(fd, addr, sizeof a) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

// Relays PostgreSQL's protocol between the store and the cluster's Unix socket; armed, it ends
// the connection that sends the next COMMIT.
class CommitCutter {
public:
    // An armed cut serves for one COMMIT: Pass sets it back to Nothing as it fires.
    enum class Cut { Nothing, BeforeCommit, AfterCommit };

    // PostgreSQL's client takes a host that begins with a slash as a folder and looks there for
    // .s.PGSQL.<port>, so the relay's socket has to carry that name.
    CommitCutter(const std::string& upstreamSocket, const std::string& folder)
        : upstream(upstreamSocket), socketPath(folder + "/.s.PGSQL.5432") {
        listener = UnixSocket(socketPath, true);
        // Thrown before the thread starts, because the destructor does not run for an object whose
        // constructor threw, and destroying a joinable thread ends the program.
        if (listener < 0) throw std::runtime_error("cannot listen on " + socketPath);
        relay = std::thread([this] { Relay(); });
    }
    ~CommitCutter() {
        stop = true;
        // Join before closing: until then the relay's thread may still be using these descriptors.
        relay.join();
        for (auto& [a, b] : pairs) close(a), close(b);
        close(listener);
    }
    void Arm(Cut c) { cut = c; }
    int Cuts() const { return cuts; }

private:
    void Relay() {
        while (!stop) {
            std::vector<pollfd> fds{{listener, POLLIN, 0}};
            for (auto& [client, server] : pairs) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            // The 20 ms limit lets the loop notice stop even when no traffic arrives.
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            // A pair accepted below has no entry in fds yet, so this round handles only the pairs
            // that were polled. Pair i sits at 1 + 2i and 2 + 2i, after the listener: pair 1 has
            // entries 3 and 4.
            const size_t polled = pairs.size();
            if (fds[0].revents & POLLIN) {
                int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                int server = UnixSocket(upstream, false);
                if (client >= 0 && server >= 0) {
                    pairs.push_back({client, server});
                } else {
                    if (client >= 0) close(client);
                    if (server >= 0) close(server);
                }
            }
            for (size_t i = 0; i < polled; ++i) {
                auto [client, server] = pairs[i];
                bool alive = true;
                if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP)) alive = Pass(client, server, true);
                if (alive && fds[2 + 2 * i].revents & (POLLIN | POLLHUP))
                    alive = Pass(server, client, false);
                if (!alive) {
                    close(client);
                    close(server);
                    // Marked here and erased after the loop, since erasing now would shift the
                    // later pairs away from their entries in fds.
                    pairs[i] = {-1, -1};
                }
            }
            std::erase_if(pairs, [](auto& p) { return p.first < 0; });
        }
    }
    // false once the pair is to be closed.
    bool Pass(int from, int to, bool fromStore) {
        char buffer[65536];
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0) return false;
        std::string_view data(buffer, static_cast<size_t>(n));
        Cut armed = cut;
        // The length 7 keeps the null that ends a query's text in the protocol; without it the
        // view would stop at the T. The database's own reply to a commit carries the same bytes,
        // so only data from the store counts.
        if (fromStore && armed != Cut::Nothing &&
            data.find(std::string_view("COMMIT\0", 7)) != std::string_view::npos) {
            // Disarmed and counted before the connection closes, so the re-send passes through and
            // Cuts() is up to date when the store sees the failure.
            cut = Cut::Nothing;
            ++cuts;
            if (armed == Cut::BeforeCommit) return false;
            // Let the database commit and answer, and lose the answer.
            if (write(to, buffer, static_cast<size_t>(n)) != n) return false;
            // The answer arrives once the commit is done, so waiting for it places the cut after
            // the commit. It is left unread, and closing the pair discards it.
            pollfd answer{to, POLLIN, 0};
            poll(&answer, 1, 5000);
            return false;
        }
        // A short write ends the pair, because going on would leave a gap in the protocol's
        // stream.
        return write(to, buffer, static_cast<size_t>(n)) == n;
    }

    std::string upstream, socketPath;
    int listener = -1;
    std::vector<std::pair<int, int>> pairs;
    std::atomic<Cut> cut{Cut::Nothing};
    std::atomic<int> cuts{0};
    std::atomic<bool> stop{false};
    std::thread relay;
};

// The address's "host=" parameter, and the address with another one.
std::string HostOf(const std::string& address) {
    // Skips the five characters of "host=", which must be present. With no '&' after it the count
    // is huge and substr stops at the end of the string: both "host=/tmp/a&x=1" and "host=/tmp/a"
    // give "/tmp/a".
    size_t at = address.find("host=") + 5;
    return address.substr(at, address.find('&', at) - at);
}
std::string WithHost(const std::string& address, const std::string& host) {
    size_t at = address.find("host=") + 5;
    size_t end = address.find('&', at);
    return address.substr(0, at) + host + (end == std::string::npos ? "" : address.substr(end));
}

class CommitUnknownTest : public ::testing::TestWithParam<CommitCutter::Cut> {};

TEST_P(CommitUnknownTest, ResentChangeAppliesOnce) {
    servertest::TestDatabase db("postgresql");
    if (!db.Available()) SKIP_WITHOUT_SERVICE(db.skipReason);
    ASSERT_NE(db.address.find("host=/"), std::string::npos) << "a cluster on a Unix socket";
    // Declared before the store, so it is listening when the store connects and is destroyed only
    // after the store is gone.
    CommitCutter cutter(HostOf(db.address) + "/.s.PGSQL.5432", db.folder);
    auto store = server::AccountStore::Open(WithHost(db.address, db.folder));
    server::AccountService service(*store, servertest::TestServer::Fast());
    auto direct = server::AccountStore::Open(db.address);

    auto send = [&](const std::string& path, const std::string& type, const std::string& auth,
                    const std::string& key, const std::string& body) {
        return service.Handle({"POST", path, path == "/api/plinkard/addBricks" ? "username=ann%40example.com" : "",
                               type, auth, !auth.empty(), key, !key.empty(), "192.0.2.1", body});
    };
    nlohmann::json user = {{"username", "ann@example.com"}, {"password", "password1"}, {"fullname", "Ann"}};
    ASSERT_EQ(send("/api/tallyvest/register", "application/json", "", "", user.dump()).status, 201);
    HttpReply login = send("/api/tallyvest/login", "application/json", "", "", user.dump());
    ASSERT_EQ(login.status, 200);
    std::string auth = "Bearer " + nlohmann::json::parse(login.body)["token"].get<std::string>();
    ASSERT_EQ(send("/api/plinkard/addBricks", "", auth, "", "").status, 200);
    int64_t id = direct->FindLogin("ann@example.com")->id;

    const std::string key = "5eed0000000000000000000000000001";
    const std::string add = "username=ann%40example.com&gemAmount=1&coinAmount=19";
    const char* form = "application/x-www-form-urlencoded";
    // Armed only after the account is set up; earlier, the cut would be spent on the COMMIT of one
    // of those requests.
    cutter.Arm(GetParam());
    HttpReply lost = send("/api/plinkard/addGems", form, auth, key, add);
    EXPECT_EQ(cutter.Cuts(), 1);
    EXPECT_EQ(lost.status, 503) << lost.body;
    // Cut after the COMMIT, the change is in the database although its answer was an error.
    EXPECT_EQ(direct->LoadAccount(id)->bricks->coins,
              GetParam() == CommitCutter::Cut::AfterCommit ? 19 : 0);

    HttpReply again = send("/api/plinkard/addGems", form, auth, key, add);
    EXPECT_EQ(again.status, 200) << again.body;
    // After a cut before the COMMIT the re-send adds the 19 coins to 0; after a later cut they are
    // already there, and a second application would show 38.
    EXPECT_EQ(direct->LoadAccount(id)->bricks->coins, 19);
    EXPECT_EQ(direct->LoadAccount(id)->bricks->gems, 1);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CommitUnknownTest,
                         ::testing::Values(CommitCutter::Cut::BeforeCommit,
                                           CommitCutter::Cut::AfterCommit),
                         [](const auto& info) {
                             return info.param == CommitCutter::Cut::BeforeCommit ? "BeforeCommit"
                                                                                  : "AfterCommit";
                         });

}  // namespace
