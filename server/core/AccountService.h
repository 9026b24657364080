#pragma once
// The account server's routes, apart from HTTP itself: a request goes in as plain data and a
// reply comes out, so the same code serves over TLS, in tests and under the fuzzer. Safe to call
// from many threads at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "AdChallenge.h"
#include "LoginLimiter.h"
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
    std::string idempotencyKey;  // the Idempotency-Key header
    bool hasIdempotencyKey = false;
    std::string peerAddress;  // the client's IP address as text, for the limits on guessing
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    int retryAfter = 0;  // seconds; above 0, the reply carries "Retry-After: <retryAfter>"
};

struct ServiceOptions {
    AdChallenge challenge;
    HashLimits hashing;
    // Microseconds since the epoch; tests put the clock where they need it.
    std::function<int64_t()> clock;
    int tokenDays = 30;  // a token unused this long is gone
    LoginLimits logins;
    // Set: password hashes run on this pool instead of one of the service's own.
    std::shared_ptr<HashPool> hashPool;
};

class AccountService {
public:
    static constexpr size_t kMaxBody = 64 * 1024;
    // The game's own ceiling on a best score, and the most ad views one request may report.
    static constexpr int32_t kMaxHighScore = 999999999;
    static constexpr int32_t kMaxAdsPerReport = 1000;
    // Each Idempotency-Key's first answer is kept at least this long (microseconds).
    static constexpr int64_t kAnswerLife = 7LL * 24 * 60 * 60 * 1000000;

    struct RouteName {
        const char* method;
        const char* path;
    };
    // Every route the service answers.
    static std::vector<RouteName> Routes();

    AccountService(AccountStore& store, ServiceOptions options);

    // Never throws: a store that fails answers 503.
    HttpReply Handle(const HttpRequest& request);

private:
    struct Caller {
        int64_t id;
        std::string username;
        std::string tokenHash;
    };
    // A change's Idempotency-Key (when one came) and what it is recorded under.
    struct Key {
        std::optional<std::string> key;
        std::string route;
        Receipt Make(int64_t now, int status,
                     std::function<std::string(const Outcome&)> body) const;
    };
    struct Route;
    static const Route kRoutes[];

    HttpReply Login(const HttpRequest& r);
    HttpReply Register(const HttpRequest& r);
    HttpReply Logout(const HttpRequest& r);
    HttpReply AddBricks(const HttpRequest& r);
    HttpReply AddGems(const HttpRequest& r);
    HttpReply AddHighScore(const HttpRequest& r);
    HttpReply SetSkins(const HttpRequest& r);
    HttpReply BuySkin(const HttpRequest& r);
    HttpReply TopTen(const HttpRequest& r);
    HttpReply AskForKey(const HttpRequest& r);
    HttpReply AdsWatched(const HttpRequest& r);

    // The account the bearer token belongs to, or the refusal to send.
    Parsed<Caller> Authorize(const HttpRequest& r);
    // The form of an authorized form request whose "username" is the caller's own.
    Parsed<Form> CallerForm(const HttpRequest& r, const Caller& caller);
    Parsed<Form> CallerQuery(const HttpRequest& r, const Caller& caller);
    Parsed<Form> OwnForm(std::string_view text, const Caller& caller);
    // The first answer a key got on this account, or the refusal of a key used on another route.
    std::optional<HttpReply> Repeat(int64_t account, const Key& key);
    // The reply to a change the store answered `c`: `done` when it was applied, else the first
    // answer of a racing request with the same key, else the refusal.
    HttpReply Finish(Change c, int64_t account, const Key& key,
                     const std::function<HttpReply()>& done,
                     std::optional<Refusal> notFound = std::nullopt);
    void PruneAnswersNow();
    int64_t Now() const;

    AccountStore& store;
    ServiceOptions options;
    Secrets secrets;
    LoginLimiter logins;
    std::atomic<int64_t> nextPrune{0};
};

}  // namespace server
