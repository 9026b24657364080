// Requests to the account server, as a client could send them: the first byte picks one of the
// service's own routes (or an unknown path), the second which parts are the real ones and which
// come from the input (token, content type, query, Idempotency-Key, peer address, method); the
// rest is the header text and the body, split at the first newline. Password hashes run at
// libsodium's smallest costs, which keeps each run fast.
#include <cstdint>
#include <string>

#include "AccountService.h"
#include "SqliteStore.h"

namespace {

server::ServiceOptions Options() {
    server::ServiceOptions o;
    o.hashing = {1, 8, 1, 4};
    return o;
}

struct World {
    server::SqliteStore sqlite{":memory:"};
    server::AccountStore& store = sqlite;
    server::AccountService service{store, Options()};
    std::string token = server::Secrets::NewToken();
    int64_t id = 0;

    World() {
        store.CreateAccount("fuzz@example.com", "x", "Fuzz", 0);
        id = store.FindLogin("fuzz@example.com")->id;
        store.CreateGameRecord(id);
        store.AddBalances(id, 1000, 1000);
    }
    // The logout route may have revoked the token a run before.
    void KeepToken() {
        std::string hash = server::Secrets::HashToken(token);
        if (!store.FindToken(hash, 2, 1LL << 62)) store.AddToken(id, hash, 1, 16);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    static const auto routes = server::AccountService::Routes();
    if (size < 2) return 0;
    uint8_t pick = data[0], flags = data[1];
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    world.KeepToken();

    server::HttpRequest r;
    size_t index = pick % (routes.size() + 1);
    bool otherMethod = pick >= 128;
    if (index < routes.size()) {
        r.path = routes[index].path;
        r.method = routes[index].method;
        if (otherMethod) r.method = r.method == std::string("GET") ? "POST" : "GET";
    } else {
        r.path = "/api/nothing";
        r.method = otherMethod ? "GET" : "POST";
    }
    size_t newline = rest.find('\n');
    std::string head = newline == std::string::npos ? std::string() : rest.substr(0, newline);
    r.body = newline == std::string::npos ? rest : rest.substr(newline + 1);

    bool json = r.path == std::string("/api/tallyvest/login") ||
                r.path == std::string("/api/tallyvest/register");
    r.hasAuthorization = !(flags & 1);
    r.authorization = flags & 2 ? head : "Bearer " + world.token;
    r.contentType = flags & 4 ? head : json ? "application/json" : "application/x-www-form-urlencoded";
    r.query = flags & 8 ? head : "username=fuzz%40example.com";
    if (flags & 16) r.body = "username=fuzz%40example.com&" + r.body;
    r.hasIdempotencyKey = flags & 32;
    r.idempotencyKey = flags & 64 ? head : "0123456789abcdef0123456789abcde" + std::to_string(pick % 10);
    r.peerAddress = flags & 128 ? head : "192.0.2.1";
    server::HttpReply reply = world.service.Handle(r);
    if (reply.status < 200 || reply.status > 599) __builtin_trap();
    if (reply.retryAfter < 0) __builtin_trap();
    return 0;
}
