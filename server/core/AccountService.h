#pragma once
// The account server's routes, apart from HTTP itself: a request goes in as plain data and a
// reply comes out, so the same code serves over TLS, in tests and under the fuzzer. Safe to call
// from many threads at once.
#include <cstdint>
#include <functional>
#include <string>

#include "AccountStore.h"
#include "AdChallenge.h"
#include "RequestParse.h"
#include "Secrets.h"

namespace server {

struct HttpRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after '?', still encoded
    std::string contentType;
    std::string authorization;
    bool hasAuthorization = false;
    std::string idempotencyKey;
    bool hasIdempotencyKey = false;
    std::string peer;  // the client's address as text ("127.0.0.1", "::1")
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    int retryAfterSeconds = 0;  // above 0: sent as Retry-After
};

struct ServiceOptions {
    AdChallenge challenge;
    HashLimits hashing;
    // Microseconds since the epoch; tests put the clock where they need it.
    std::function<int64_t()> clock;
};

class AccountService {
public:
    static constexpr size_t kMaxBody = 64 * 1024;

    AccountService(AccountStore& store, ServiceOptions options);

    // Never throws: a store that fails answers 503.
    HttpReply Handle(const HttpRequest& request);

private:
    struct Caller {
        int64_t id;
        std::string username;
    };
    struct Route;
    static const Route kRoutes[];

    HttpReply Login(const HttpRequest& r);
    HttpReply Register(const HttpRequest& r);
    HttpReply AddBricks(const HttpRequest& r);
    HttpReply AddGems(const HttpRequest& r);
    HttpReply AddHighScore(const HttpRequest& r);
    HttpReply SetSkins(const HttpRequest& r);
    HttpReply TopTen(const HttpRequest& r);
    HttpReply AskForKey(const HttpRequest& r);
    HttpReply AdsWatched(const HttpRequest& r);

    // The account the bearer token belongs to, or the refusal to send.
    Parsed<Caller> Authorize(const HttpRequest& r);
    // The form of an authorized form request whose "username" is the caller's own.
    Parsed<Form> CallerForm(const HttpRequest& r, const Caller& caller);
    Parsed<Form> CallerQuery(const HttpRequest& r, const Caller& caller);
    Parsed<Form> OwnForm(std::string_view text, const Caller& caller);
    int64_t Now() const;

    AccountStore& store;
    ServiceOptions options;
    Secrets secrets;
};

}  // namespace server
