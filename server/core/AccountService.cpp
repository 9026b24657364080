#include "AccountService.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr int kTokensKept = 16;
constexpr int kChallengesKept = 16;
constexpr int64_t kChallengeLife = 10LL * 60 * 1000000;  // ten minutes, in microseconds
constexpr size_t kMaxSkins = 64;
constexpr int64_t kPruneEvery = 60LL * 60 * 1000000;  // an hour
constexpr int kStoreRetryAfter = 2;  // seconds

HttpReply Refuse(const Refusal& r) {
    return HttpReply{r.status, "text/plain; charset=utf-8", r.message};
}

HttpReply Json(const nlohmann::ordered_json& j, int status = 200) {
    return HttpReply{status, "application/json",
                     j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

// Takes the value out of a Parsed<T>, or returns its refusal from the calling route.
#define TAKE(name, expr)                                                                          \
    auto name##Parsed = (expr);                                                                   \
    if (auto* name##Refusal = std::get_if<Refusal>(&name##Parsed)) return Refuse(*name##Refusal); \
    [[maybe_unused]] auto& name = std::get<0>(name##Parsed)

Parsed<std::string> NeedMediaType(const HttpRequest& r, const char* wanted) {
    if (MediaType(r.contentType) != wanted)
        return Refusal{415, std::string("The body must be sent as ") + wanted};
    return std::string(wanted);
}

nlohmann::ordered_json GameRecordJson(const GameRecord& b) {
    return {{"highScore", b.highScore}, {"coins", b.coins}, {"gems", b.gems}, {"skins", b.skins}};
}

HttpReply Unchanged(Change c) {
    switch (c) {
        case Change::NotFound:
            return Refuse({404, "The account has no game record yet; create it with addBricks"});
        case Change::ShortOfCoins:
            return Refuse({409, "not enough coins"});
        case Change::ShortOfGems:
            return Refuse({409, "not enough gems"});
        case Change::Repeated: {
            // Its twin's answer was not found after all (pruned, or that account is gone).
            HttpReply again = Refuse({503, "The same change is being applied; try again"});
            again.retryAfter = 1;
            return again;
        }
        default:
            return Refuse({409, "The change would take a figure out of its range"});
    }
}

Parsed<std::optional<std::string>> KeyOf(const HttpRequest& r) {
    return IdempotencyKey(r.hasIdempotencyKey, r.idempotencyKey);
}

std::string EmptyObject(const Outcome&) {
    return "{}";
}

int SecondsUp(int64_t micros) {
    return static_cast<int>((micros + 999999) / 1000000);
}

}  // namespace

struct AccountService::Route {
    const char* method;
    const char* path;
    HttpReply (AccountService::*handler)(const HttpRequest&);
};

const AccountService::Route AccountService::kRoutes[] = {
    {"POST", "/api/tallyvest/login", &AccountService::Login},
    {"POST", "/api/tallyvest/register", &AccountService::Register},
    {"POST", "/api/tallyvest/logout", &AccountService::Logout},
    {"POST", "/api/plinkard/addBricks", &AccountService::AddBricks},
    {"POST", "/api/plinkard/addGems", &AccountService::AddGems},
    {"POST", "/api/plinkard/addhighscore", &AccountService::AddHighScore},
    {"POST", "/api/plinkard/setSkins", &AccountService::SetSkins},
    {"POST", "/api/plinkard/buySkin", &AccountService::BuySkin},
    {"GET", "/api/plinkard/TopTen", &AccountService::TopTen},
    {"GET", "/api/tallyvest/AskForKey", &AccountService::AskForKey},
    {"POST", "/api/tallyvest/AdsWatched", &AccountService::AdsWatched},
};

std::vector<AccountService::RouteName> AccountService::Routes() {
    std::vector<RouteName> names;
    for (const Route& r : kRoutes) names.push_back({r.method, r.path});
    return names;
}

AccountService::AccountService(AccountStore& store, ServiceOptions options)
    : store(store),
      options(std::move(options)),
      secrets(this->options.hashing, this->options.hashPool),
      logins(this->options.logins) {}

int64_t AccountService::Now() const {
    if (options.clock) return options.clock();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

HttpReply AccountService::Handle(const HttpRequest& request) {
    const Route* match = nullptr;
    bool pathKnown = false;
    for (const Route& route : kRoutes) {
        if (request.path != route.path) continue;
        pathKnown = true;
        if (request.method == route.method) match = &route;
    }
    if (!match) {
        if (pathKnown) return Refuse({405, "This address does not take " + request.method});
        return Refuse({404, "No such address"});
    }
    if (request.body.size() > kMaxBody) return Refuse({413, "The body is too large"});
    try {
        PruneAnswersNow();
        return (this->*match->handler)(request);
    } catch (const HashersBusy&) {
        HttpReply busy = Refuse({503, "The server is busy checking passwords; try again shortly"});
        busy.retryAfter = 1;
        return busy;
    } catch (const StoreError&) {
        // A lost database connection is replaced on the next request, and a restart of the
        // database takes a few seconds.
        HttpReply unavailable = Refuse({503, "The account store is unavailable; try again later"});
        unavailable.retryAfter = kStoreRetryAfter;
        return unavailable;
    } catch (const std::exception&) {
        return Refuse({503, "The server could not finish the request; try again later"});
    }
}

Parsed<AccountService::Caller> AccountService::Authorize(const HttpRequest& r) {
    if (!r.hasAuthorization || r.authorization.empty())
        return Refusal{401, "Log in first: the request carries no token"};
    auto token = BearerToken(r.authorization);
    if (!token) return Refusal{401, "The authorization must be \"Bearer \" and a token"};
    std::string hash = Secrets::HashToken(*token);
    int64_t idle = int64_t{options.tokenDays} * 24 * 60 * 60 * 1000000;
    auto found = store.FindToken(hash, Now(), idle);
    if (!found) return Refusal{401, "The token is not valid; log in again"};
    return Caller{found->id, found->username, hash};
}

Receipt AccountService::Key::Make(int64_t now, int status,
                                  std::function<std::string(const Outcome&)> body) const {
    return Receipt{key.value_or(""), route, now, status, std::move(body)};
}

std::optional<HttpReply> AccountService::Repeat(int64_t account, const Key& key) {
    if (!key.key) return std::nullopt;
    auto first = store.FindAnswer(account, *key.key);
    if (!first) return std::nullopt;
    if (first->route != key.route)
        return Refuse({422, "This Idempotency-Key was used with another request already"});
    return HttpReply{first->status, "application/json", first->body};
}

HttpReply AccountService::Finish(Change c, int64_t account, const Key& key,
                                 const std::function<HttpReply()>& done,
                                 std::optional<Refusal> notFound) {
    if (c == Change::Done) return done();
    // A refusal can come from a twin of this request that got there first (the challenge spent,
    // the key taken): its answer is this one's too.
    if (auto first = Repeat(account, key)) return *first;
    if (c == Change::NotFound && notFound) return Refuse(*notFound);
    return Unchanged(c);
}

void AccountService::PruneAnswersNow() {
    int64_t now = Now(), due = nextPrune.load();
    if (now < due || !nextPrune.compare_exchange_strong(due, now + kPruneEvery)) return;
    try {
        store.PruneAnswers(now - kAnswerLife);
    } catch (const StoreError&) {
        nextPrune = 0;  // the next request tries again
    }
}

Parsed<Form> AccountService::CallerForm(const HttpRequest& r, const Caller& caller) {
    if (auto t = NeedMediaType(r, "application/x-www-form-urlencoded");
        std::holds_alternative<Refusal>(t))
        return std::get<Refusal>(t);
    return OwnForm(r.body, caller);
}

Parsed<Form> AccountService::CallerQuery(const HttpRequest& r, const Caller& caller) {
    return OwnForm(r.query, caller);
}

Parsed<Form> AccountService::OwnForm(std::string_view text, const Caller& caller) {
    auto form = ParseForm(text);
    if (std::holds_alternative<Refusal>(form)) return form;
    auto username = Field(std::get<Form>(form), "username");
    if (auto* refusal = std::get_if<Refusal>(&username)) return *refusal;
    if (AsciiLower(std::get<std::string>(username)) != caller.username)
        return Refusal{403, "The username is not the account the token belongs to"};
    return form;
}

HttpReply AccountService::Login(const HttpRequest& r) {
    TAKE(type, NeedMediaType(r, "application/json"));
    TAKE(body, ParseLoginBody(r.body));
    // Guesses are counted against the account and against the address they come from; a key
    // that must wait is answered before any hashing.
    // Without a peer address (a front that does not know it) only the account is counted,
    // rather than every client in one shared bucket.
    const std::string accountKey = "account " + body.username;
    const std::string addressKey =
        r.peerAddress.empty() ? std::string() : "address " + LoginLimiter::AddressKey(r.peerAddress);
    int64_t now = Now();
    int64_t wait = logins.Wait(accountKey, now);
    if (!addressKey.empty()) wait = std::max(wait, logins.Wait(addressKey, now));
    if (wait > 0) {
        HttpReply limited = Refuse({429, "Too many wrong passwords; try again in " +
                                             std::to_string(SecondsUp(wait)) + " seconds"});
        limited.retryAfter = SecondsUp(wait);
        return limited;
    }
    auto wrong = [&] {
        logins.Failed(accountKey, now);
        if (!addressKey.empty()) logins.Failed(addressKey, now);
        return Refuse({401, "The e-mail address or the password is wrong"});
    };
    auto login = store.FindLogin(body.username);
    if (!login) {
        secrets.VerifyNothing(body.password);
        return wrong();
    }
    if (!secrets.VerifyPassword(body.password, login->passwordHash)) return wrong();
    auto account = store.LoadAccount(login->id);
    if (!account) return wrong();
    logins.Succeeded(accountKey);

    std::string token = Secrets::NewToken();
    store.AddToken(account->id, Secrets::HashToken(token), Now(), kTokensKept);
    nlohmann::ordered_json user = {{"username", account->username},
                                   {"fullname", account->fullname},
                                   {"level", account->level},
                                   {"adsWatched", account->adsWatched},
                                   {"bricks", nullptr}};
    if (account->bricks) user["bricks"] = GameRecordJson(*account->bricks);
    return Json({{"token", token}, {"user", user}});
}

HttpReply AccountService::Register(const HttpRequest& r) {
    TAKE(type, NeedMediaType(r, "application/json"));
    TAKE(key, KeyOf(r));
    TAKE(body, ParseRegisterBody(r.body));
    Key keyed{key, r.path};
    auto existing = [&]() -> std::optional<HttpReply> {
        if (!key) return std::nullopt;
        auto login = store.FindLogin(body.username);
        return login ? Repeat(login->id, keyed) : std::nullopt;
    };
    if (auto first = existing()) return *first;
    // Hashing first keeps the slow part outside any database work.
    std::string hash = secrets.HashPassword(body.password);
    HttpReply made = Json({{"username", body.username}}, 201);
    Receipt receipt = keyed.Make(Now(), made.status, [&](const Outcome&) { return made.body; });
    if (!store.CreateAccount(body.username, hash, body.fullname, body.level,
                             key ? &receipt : nullptr)) {
        if (auto first = existing()) return *first;
        return Refuse({409, "An account with this e-mail address exists already"});
    }
    return made;
}

HttpReply AccountService::Logout(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    if (!store.RevokeToken(caller.tokenHash))
        return Refuse({401, "The token is not valid; log in again"});
    return HttpReply{204, "", ""};
}

HttpReply AccountService::AddBricks(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(query, CallerQuery(r, caller));
    auto body = [](const GameRecord& record) {
        return Json({{"bricks", GameRecordJson(record)}});
    };
    std::optional<GameRecord> made;
    Receipt receipt = keyed.Make(Now(), 200, [&](const Outcome& o) {
        made = o.record;
        return body(o.record).body;
    });
    Change c = store.CreateGameRecord(caller.id, key ? &receipt : nullptr);
    return Finish(c, caller.id, keyed, [&] {
        if (made) return body(*made);
        auto account = store.LoadAccount(caller.id);
        if (!account || !account->bricks) return Refuse({404, "The account is gone"});
        return body(*account->bricks);
    });
}

HttpReply AccountService::AddGems(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(form, CallerForm(r, caller));
    TAKE(gems, IntField(form, "gemAmount", INT32_MIN, INT32_MAX));
    TAKE(coins, IntField(form, "coinAmount", INT32_MIN, INT32_MAX));
    Receipt receipt = keyed.Make(Now(), 200, EmptyObject);
    Change c = store.AddBalances(caller.id, gems, coins, key ? &receipt : nullptr);
    return Finish(c, caller.id, keyed, [] { return Json(nlohmann::ordered_json::object()); });
}

HttpReply AccountService::AddHighScore(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(form, CallerForm(r, caller));
    TAKE(score, IntField(form, "highscore", 0, kMaxHighScore));
    Receipt receipt = keyed.Make(Now(), 200, EmptyObject);
    Change c = store.RaiseHighScore(caller.id, score, key ? &receipt : nullptr);
    return Finish(c, caller.id, keyed, [] { return Json(nlohmann::ordered_json::object()); });
}

HttpReply AccountService::SetSkins(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(form, CallerForm(r, caller));
    TAKE(skins, Field(form, "skins"));
    if (skins.size() > kMaxSkins || skins.find_first_not_of("01") != std::string::npos)
        return Refuse({400, "The field \"skins\" must be up to 64 characters of 0 and 1"});
    Receipt receipt = keyed.Make(Now(), 200, EmptyObject);
    Change c = store.SetSkins(caller.id, skins, key ? &receipt : nullptr);
    return Finish(c, caller.id, keyed, [] { return Json(nlohmann::ordered_json::object()); });
}

HttpReply AccountService::BuySkin(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(form, CallerForm(r, caller));
    TAKE(skin, IntField(form, "skin", 0, kMaxSkins - 1));
    TAKE(coins, IntField(form, "coinAmount", 0, INT32_MAX));
    TAKE(gems, IntField(form, "gemAmount", 0, INT32_MAX));
    auto body = [](const Outcome& o) {
        return Json({{"charged", o.charged},
                     {"coins", o.record.coins},
                     {"gems", o.record.gems},
                     {"skins", o.record.skins}});
    };
    Receipt receipt = keyed.Make(Now(), 200, [&](const Outcome& o) { return body(o).body; });
    Purchase p = store.BuySkin(caller.id, skin, coins, gems, key ? &receipt : nullptr);
    return Finish(p.change, caller.id, keyed, [&] { return body(p.outcome); });
}

HttpReply AccountService::TopTen(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Other players' e-mail addresses and passwords stay private: those members go out empty.
    for (const Account& a : store.TopTen())
        list.push_back(
            {{"username", ""},
             {"password", ""},
             {"fullname", a.fullname},
             {"level", a.level},
             {"bricks", {{"highScore", a.bricks->highScore}, {"gems", a.bricks->gems}}}});
    return Json(list);
}

HttpReply AccountService::AskForKey(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(query, CallerQuery(r, caller));
    int32_t challenge = Secrets::RandomInt32();
    store.AddChallenge(caller.id, options.challenge.KeyFor(challenge), Now() + kChallengeLife,
                       kChallengesKept);
    return HttpReply{200, "text/plain; charset=utf-8", std::to_string(challenge)};
}

HttpReply AccountService::AdsWatched(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(key, KeyOf(r));
    Key keyed{key, r.path};
    if (auto first = Repeat(caller.id, keyed)) return *first;
    TAKE(form, CallerForm(r, caller));
    TAKE(ads, IntField(form, "adsAmount", 0, kMaxAdsPerReport));
    TAKE(challengeKey, IntField(form, "key", INT32_MIN, INT32_MAX));
    TAKE(premium, IntField(form, "permiumTimeInMilliSeconds", 0, INT32_MAX));
    Receipt receipt = keyed.Make(Now(), 200, EmptyObject);
    Change c = store.SpendChallenge(caller.id, challengeKey, Now(), ads, key ? &receipt : nullptr);
    return Finish(c, caller.id, keyed, [] { return Json(nlohmann::ordered_json::object()); },
                  Refusal{403, "The key does not answer a waiting challenge (wrong, used or expired)"});
}

}  // namespace server
