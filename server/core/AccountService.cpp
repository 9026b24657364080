#include "AccountService.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr int kTokensKept = 16;
constexpr int kChallengesKept = 16;
constexpr int64_t kChallengeLife = 10LL * 60 * 1000000;  // ten minutes, in microseconds
constexpr size_t kMaxSkins = 64;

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
    if (c == Change::NotFound)
        return Refuse({404, "The account has no game record yet; create it with addBricks"});
    return Refuse({409, "The change would take a figure out of its range"});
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
    {"POST", "/api/plinkard/addBricks", &AccountService::AddBricks},
    {"POST", "/api/plinkard/addGems", &AccountService::AddGems},
    {"POST", "/api/plinkard/addhighscore", &AccountService::AddHighScore},
    {"POST", "/api/plinkard/setSkins", &AccountService::SetSkins},
    {"GET", "/api/plinkard/TopTen", &AccountService::TopTen},
    {"GET", "/api/tallyvest/AskForKey", &AccountService::AskForKey},
    {"POST", "/api/tallyvest/AdsWatched", &AccountService::AdsWatched},
};

AccountService::AccountService(AccountStore& store, ServiceOptions options)
    : store(store), options(std::move(options)), secrets(this->options.hashing) {}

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
        return (this->*match->handler)(request);
    } catch (const StoreError&) {
        return Refuse({503, "The account store is unavailable; try again later"});
    } catch (const std::exception&) {
        return Refuse({503, "The server could not finish the request; try again later"});
    }
}

Parsed<AccountService::Caller> AccountService::Authorize(const HttpRequest& r) {
    if (!r.hasAuthorization || r.authorization.empty())
        return Refusal{401, "Log in first: the request carries no token"};
    auto token = BearerToken(r.authorization);
    if (!token) return Refusal{401, "The authorization must be \"Bearer \" and a token"};
    auto found = store.FindToken(Secrets::HashToken(*token));
    if (!found) return Refusal{401, "The token is not valid; log in again"};
    return Caller{found->first, found->second};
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
    auto login = store.FindLogin(body.username);
    if (!login) {
        secrets.VerifyNothing(body.password);
        return Refuse({401, "The e-mail address or the password is wrong"});
    }
    if (!secrets.VerifyPassword(body.password, login->passwordHash))
        return Refuse({401, "The e-mail address or the password is wrong"});
    auto account = store.LoadAccount(login->id);
    if (!account) return Refuse({401, "The e-mail address or the password is wrong"});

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
    TAKE(body, ParseRegisterBody(r.body));
    // Hashing first keeps the slow part outside any database work.
    std::string hash = secrets.HashPassword(body.password);
    if (!store.CreateAccount(body.username, hash, body.fullname, body.level))
        return Refuse({409, "An account with this e-mail address exists already"});
    return Json({{"username", body.username}}, 201);
}

HttpReply AccountService::AddBricks(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(query, CallerQuery(r, caller));
    store.CreateGameRecord(caller.id);
    auto account = store.LoadAccount(caller.id);
    if (!account || !account->bricks) return Refuse({404, "The account is gone"});
    return Json({{"bricks", GameRecordJson(*account->bricks)}});
}

HttpReply AccountService::AddGems(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(form, CallerForm(r, caller));
    TAKE(gems, IntField(form, "gemAmount", INT32_MIN, INT32_MAX));
    TAKE(coins, IntField(form, "coinAmount", INT32_MIN, INT32_MAX));
    Change c = store.AddBalances(caller.id, gems, coins);
    if (c != Change::Done) return Unchanged(c);
    return Json(nlohmann::ordered_json::object());
}

HttpReply AccountService::AddHighScore(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(form, CallerForm(r, caller));
    TAKE(score, IntField(form, "highscore", 0, INT32_MAX));
    Change c = store.RaiseHighScore(caller.id, score);
    if (c != Change::Done) return Unchanged(c);
    return Json(nlohmann::ordered_json::object());
}

HttpReply AccountService::SetSkins(const HttpRequest& r) {
    TAKE(caller, Authorize(r));
    TAKE(form, CallerForm(r, caller));
    TAKE(skins, Field(form, "skins"));
    if (skins.size() > kMaxSkins || skins.find_first_not_of("01") != std::string::npos)
        return Refuse({400, "The field \"skins\" must be up to 64 characters of 0 and 1"});
    Change c = store.SetSkins(caller.id, skins);
    if (c != Change::Done) return Unchanged(c);
    return Json(nlohmann::ordered_json::object());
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
    TAKE(form, CallerForm(r, caller));
    TAKE(ads, IntField(form, "adsAmount", 0, 1000000));
    TAKE(key, IntField(form, "key", INT32_MIN, INT32_MAX));
    TAKE(premium, IntField(form, "permiumTimeInMilliSeconds", 0, INT32_MAX));
    Change c = store.SpendChallenge(caller.id, key, Now(), ads);
    if (c == Change::NotFound)
        return Refuse(
            {403, "The key does not answer a waiting challenge (wrong, used or expired)"});
    if (c == Change::OutOfRange) return Unchanged(c);
    return Json(nlohmann::ordered_json::object());
}

}  // namespace server
