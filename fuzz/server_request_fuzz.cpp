// Requests to the account server, as a client could send them: the first byte picks the route,
// the second whether the token, content type and query are the real ones or come from the input;
// the rest is the query and the body, split at the first newline. The routes that hash passwords
// go straight to their body readers, which keeps each run fast.
#include <cstdint>
#include <string>

#include "AccountService.h"
#include "SqliteStore.h"

namespace {

struct World {
    server::SqliteStore store{":memory:"};
    server::AccountService service{store, {{}, {1, 8}, nullptr}};
    std::string token = server::Secrets::NewToken();

    World() {
        store.CreateAccount("fuzz@example.com", "x", "Fuzz", 0);
        int64_t id = store.FindLogin("fuzz@example.com")->id;
        store.AddToken(id, server::Secrets::HashToken(token), 1, 16);
        store.CreateGameRecord(id);
    }
};

const char* const kPaths[] = {
    "/api/plinkard/addBricks",   "/api/plinkard/addGems", "/api/plinkard/addhighscore",
    "/api/plinkard/setSkins",    "/api/plinkard/TopTen",  "/api/tallyvest/AskForKey",
    "/api/tallyvest/AdsWatched", "/api/nothing",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 2) return 0;
    uint8_t route = data[0], flags = data[1];
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

    if (route % 10 == 8) {
        server::ParseLoginBody(rest);
        return 0;
    }
    if (route % 10 == 9) {
        server::ParseRegisterBody(rest);
        return 0;
    }
    server::HttpRequest r;
    r.path = kPaths[route % 10];
    r.method = (route / 10) % 2 ? "GET" : "POST";
    if (r.path == std::string("/api/plinkard/TopTen") ||
        r.path == std::string("/api/tallyvest/AskForKey"))
        r.method = (route / 10) % 2 ? "POST" : "GET";
    size_t newline = rest.find('\n');
    std::string head = newline == std::string::npos ? std::string() : rest.substr(0, newline);
    r.body = newline == std::string::npos ? rest : rest.substr(newline + 1);

    r.hasAuthorization = !(flags & 1);
    r.authorization = flags & 2 ? head : "Bearer " + world.token;
    r.contentType = flags & 4 ? head : "application/x-www-form-urlencoded";
    r.query = flags & 8 ? head : "username=fuzz%40example.com";
    if (flags & 16) r.body = "username=fuzz%40example.com&" + r.body;
    server::HttpReply reply = world.service.Handle(r);
    if (reply.status < 200 || reply.status > 599) __builtin_trap();
    return 0;
}
