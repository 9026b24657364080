/*
 * Turns game data into the HTTP requests the account server takes, and its reply bodies back into
 * structs. The request builders send nothing: the caller hands the result to HttpClient, and Sync
 * first stamps it with a journal entry's id through WithKey. An ad-view report takes four steps in
 * order: AskForKey, ReadChallenge on its body, ChallengeKey on the number, then AdsWatched with
 * the key. Reached and Delivered sort the finished results, and Sync's choice to keep or drop a
 * journal entry rests on them. Nothing is remembered between calls; the server's base URL and the
 * challenge numbers come from GameSettings at each use.
 */
#include "WireFormat.h"

#include <nlohmann/json.hpp>
#include <random>

#include "GameSettings.h"
#include "LenientJson.h"
#include "UrlForm.h"

using engine::HttpRequest;
using engine::LenientJson;
using engine::UrlForm;
using ordered = nlohmann::ordered_json;

namespace {
constexpr const char* kJsonType = "application/json";
constexpr const char* kFormType = "application/x-www-form-urlencoded";

std::string Compact(const ordered& j) {
    // Text typed by the player is not always valid UTF-8; a stray byte becomes U+FFFD rather
    // than costing the whole request.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Only these two members are written, so a coin balance or an ownership string never leaves in a
// User's body. Sync::CarryOverGuest sends a guest's through the journal.
ordered Object(const Bricks& b) {
    return ordered{{"highScore", b.highScore}, {"gems", b.gems}};
}

// The path must start with a slash. Slashes ending the configured base are dropped, so a base
// ending in "//" joined to "/api" still gives a single slash between them.
std::string Url(const std::string& path) {
    std::string base = GameSettings::Get().serverUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// The content type is set even for an empty body. No Authorization is added here: builders that
// need one append it afterwards.
HttpRequest JsonRequest(const char* method, const std::string& path, std::string body) {
    HttpRequest r;
    r.method = method;
    r.url = Url(path);
    r.headers = {{"Content-Type", kJsonType}};
    r.body = std::move(body);
    return r;
}

HttpRequest FormRequest(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& fields,
                        const std::string& authorization) {
    HttpRequest r;
    r.method = "POST";
    r.url = Url(path);
    r.headers = {{"Content-Type", kFormType}, {"Authorization", authorization}};
    r.body = UrlForm::Body(fields);
    // Names only: the values, the username among them, are not copied out of the body.
    for (const auto& f : fields) r.fieldNames.push_back(f.first);
    return r;
}

// The range from tab to carriage return covers codes 9 to 13. Unlike std::isspace, this ignores
// the locale and is defined for a negative char, which a UTF-8 byte can be.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::string WireFormat::Json(const JustLogin& login) {
    return Compact(ordered{{"username", login.username}, {"password", login.password}});
}

// The ordered JSON type keeps the members in the order listed here; the plain nlohmann type would
// sort them by name.
std::string WireFormat::Json(const User& user) {
    return Compact(ordered{{"username", user.username},
                           {"password", user.password},
                           {"fullname", user.fullname},
                           {"level", user.level},
                           {"bricks", Object(user.bricks)}});
}

std::string WireFormat::Json(const Bricks& bricks) {
    return Compact(Object(bricks));
}

// Trims both ends and lowers A to Z only: " AbC " becomes "abc", text of spaces alone becomes
// empty, and inner spaces and non-ASCII bytes stay as typed.
std::string WireFormat::TypedEmail(std::string_view typed) {
    size_t begin = 0, end = typed.size();
    while (begin < end && IsSpace(typed[begin])) ++begin;
    while (end > begin && IsSpace(typed[end - 1])) --end;
    std::string out(typed.substr(begin, end - begin));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

HttpRequest WireFormat::Login(const JustLogin& login) {
    return JsonRequest("POST", "/api/tallyvest/login", Json(login));
}

HttpRequest WireFormat::Login(const User& user) {
    return JsonRequest("POST", "/api/tallyvest/login", Json(user));
}

HttpRequest WireFormat::Register(const User& user) {
    return JsonRequest("POST", "/api/tallyvest/register", Json(user));
}

// The username sits in the query string here, so it must be encoded: a raw "&" in it would start
// another parameter.
HttpRequest WireFormat::AddBricks(const std::string& username, const std::string& authorization) {
    HttpRequest r =
        JsonRequest("POST", "/api/plinkard/addBricks?username=" + UrlForm::Encode(username), "");
    r.headers.emplace_back("Authorization", authorization);
    return r;
}

// One path serves both currencies; the one not meant is sent as 0. A reward of 50 coins goes out
// as gemAmount 0 and coinAmount 50.
HttpRequest WireFormat::AddToBalance(const std::string& username, Currency currency, int32_t amount,
                                     const std::string& authorization) {
    const bool coins = currency == Currency::Coins;
    return FormRequest("/api/plinkard/addGems",
                       {{"username", username},
                        {"gemAmount", std::to_string(coins ? 0 : amount)},
                        {"coinAmount", std::to_string(coins ? amount : 0)}},
                       authorization);
}

// Takes the score itself, not a gain over the last one, unlike the amounts of AddToBalance.
HttpRequest WireFormat::AddHighScore(const std::string& username, int32_t highscore,
                                     const std::string& authorization) {
    return FormRequest("/api/plinkard/addhighscore",
                       {{"username", username}, {"highscore", std::to_string(highscore)}},
                       authorization);
}

HttpRequest WireFormat::SetSkins(const std::string& skins, const std::string& username,
                                 const std::string& authorization) {
    return FormRequest("/api/plinkard/setSkins", {{"skins", skins}, {"username", username}},
                       authorization);
}

HttpRequest WireFormat::TopTen(const std::string& authorization) {
    HttpRequest r = JsonRequest("GET", "/api/plinkard/TopTen", "");
    r.headers.emplace_back("Authorization", authorization);
    return r;
}

HttpRequest WireFormat::AskForKey(const std::string& username, const std::string& authorization) {
    HttpRequest r;
    r.method = "GET";
    r.url = Url("/api/tallyvest/AskForKey?username=" + UrlForm::Encode(username));
    r.headers = {{"Authorization", authorization}};
    return r;
}

// The key must be ChallengeKey's answer to a challenge just asked for, as Sync::Settle does it.
HttpRequest WireFormat::AdsWatched(const std::string& username, int32_t adsAmount, int32_t key,
                                   const std::string& authorization) {
    return FormRequest("/api/tallyvest/AdsWatched",
                       {{"username", username},
                        {"adsAmount", std::to_string(adsAmount)},
                        {"key", std::to_string(key)},
                        {"permiumTimeInMilliSeconds", "0"}},
                       authorization);
}

// Sync passes the prices stored in the journal entry and later debits those same figures, so the
// price sent and the price paid on the device agree, even for a purchase sent again.
HttpRequest WireFormat::BuySkin(const std::string& username, int skin, int32_t coinAmount,
                                int32_t gemAmount, const std::string& authorization) {
    return FormRequest("/api/plinkard/buySkin",
                       {{"username", username},
                        {"skin", std::to_string(skin)},
                        {"coinAmount", std::to_string(coinAmount)},
                        {"gemAmount", std::to_string(gemAmount)}},
                       authorization);
}

HttpRequest WireFormat::Logout(const std::string& authorization) {
    // No body, typed as the other requests without one are.
    HttpRequest r = JsonRequest("POST", "/api/tallyvest/logout", "");
    r.headers.emplace_back("Authorization", authorization);
    return r;
}

// Appends without replacing, so call it once per request, after the builder has set its headers. A
// re-send must carry the same key as the first attempt for the server to see one change instead of
// two.
void WireFormat::WithKey(HttpRequest* request, const std::string& key) {
    request->headers.emplace_back("Idempotency-Key", key);
}

std::string WireFormat::NewKey() {
    // A fresh draw from the system's entropy each time: two devices, or two runs of one, must
    // never make the same id.
    std::random_device entropy;
    static const char hex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = entropy();
        // Eight hex digits per 32-bit word, lowest four bits first: 0x1234abcd gives "dcba4321".
        // Four words make the 32 lowercase digits IsKey asks for.
        for (int j = 0; j < 8; ++j, word >>= 4) key += hex[word & 15];
    }
    return key;
}

bool WireFormat::IsKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// On failure the reply struct is left untouched and the message is written, so neither pointer may
// be null. Sync::ApplyPurchase, which calls this after a 2xx, takes a false as "charged" and
// debits the entry's own price.
bool WireFormat::ReadSkinPurchase(std::string_view text, SkinPurchaseReply* out,
                                  std::string* error) {
    // Strict, unlike the login: the device pays on this answer, so a member it cannot read is
    // no answer at all and the purchase stays pending.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Accepts JSON integers only: 12.0 is refused as a fraction type, and 3000000000 because it
    // does not fit 32 bits.
    auto number = [&](const char* name, int32_t* v) {
        const auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        const int64_t n = it->get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return false;
        *v = static_cast<int32_t>(n);
        return true;
    };
    SkinPurchaseReply r;
    // The order matters. Malformed text parses to a discarded value, which is_object stops before
    // any lookup, and contains runs before each [] because [] on a missing name would insert a
    // null.
    bool ok = j.is_object() && j.contains("charged") && j["charged"].is_boolean() &&
              number("coins", &r.coins) && number("gems", &r.gems) && j.contains("skins") &&
              j["skins"].is_string();
    if (!ok) {
        *error = "The purchase's answer is not one the game can read";
        return false;
    }
    r.charged = j["charged"].get<bool>();
    r.skins = j["skins"].get<std::string>();
    *out = std::move(r);
    return true;
}

// Fails only when the text does not parse, and then the struct keeps its old content. A true
// result does not promise a token or a user, so the caller has to look at the fields.
bool WireFormat::ReadLoginReply(std::string_view text, LoginReply* out, std::string* error) {
    nlohmann::json j;
    if (!LenientJson::Parse(text, &j, error)) return false;
    *out = LoginReply{};
    out->token = LenientJson::Text(j, "token");
    const nlohmann::json& u = LenientJson::Member(j, "user");
    const nlohmann::json& b = LenientJson::Member(u, "bricks");
    LoginReply::Account& a = out->user;
    a.username = LenientJson::Text(u, "username");
    a.fullname = LenientJson::Text(u, "fullname");
    a.level = LenientJson::Int(u, "level");
    a.adsWatched = LenientJson::Int(u, "adsWatched");
    // Kept apart from the figures, because zeros alone would not tell a new record from a reply
    // without bricks.
    a.hasBricks = LenientJson::Present(u, "bricks");
    a.bricks.highScore = LenientJson::Int(b, "highScore");
    a.bricks.coins = LenientJson::Int(b, "coins");
    a.bricks.gems = LenientJson::Int(b, "gems");
    a.bricks.skins = LenientJson::Text(b, "skins");
    return true;
}

bool WireFormat::ReadTopTen(std::string_view text, std::vector<RankingData>* out,
                            std::string* error) {
    nlohmann::json j;
    if (!LenientJson::Parse(text, &j, error)) return false;
    if (!j.is_array()) {
        if (error) *error = "The top ten reply is not a list";
        return false;
    }
    // Cleared only once the reply proved to be a list, so a bad one leaves the previous ranking in
    // place. Entries keep the server's order and number; nothing is sorted or cut to ten here.
    out->clear();
    out->reserve(j.size());
    for (const nlohmann::json& e : j)
        out->push_back({LenientJson::Text(e, "fullname"),
                        LenientJson::Int(LenientJson::Member(e, "bricks"), "highScore")});
    return true;
}

// The whole body must be one decimal number, with an optional sign and spaces around it: " -42 "
// gives -42, while an empty body, a lone "+" or "12a" gives nothing.
std::optional<int32_t> WireFormat::ReadChallenge(std::string_view body) {
    size_t i = 0, n = body.size();
    while (i < n && IsSpace(body[i])) ++i;
    bool negative = false;
    if (i < n && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    size_t digits = i;
    int64_t value = 0;
    while (i < n && body[i] >= '0' && body[i] <= '9') {
        value = value * 10 + (body[i++] - '0');
        // Checked at each digit so that a long run cannot overflow the 64-bit value. 2147483648
        // itself passes, since it is valid after a minus; the range check at the end refuses it
        // without one.
        if (value > int64_t{1} << 31) return std::nullopt;  // past 32 bits either way
    }
    if (i == digits) return std::nullopt;
    while (i < n && IsSpace(body[i])) ++i;
    if (i != n) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Computes challenge * factor - offset modulo 2^32. With 2000000000, 3 and 4, the product
// 6000000000 wraps to 1705032704 and the key is 1705032700. In signed arithmetic that overflow
// would be undefined.
int32_t WireFormat::ChallengeKey(int32_t challenge, int32_t factor, int32_t offset) {
    // Unsigned arithmetic wraps by definition; the result is the same bits as the server's.
    uint32_t key = static_cast<uint32_t>(challenge) * static_cast<uint32_t>(factor) -
                   static_cast<uint32_t>(offset);
    return static_cast<int32_t>(key);
}

int32_t WireFormat::ChallengeKey(int32_t challenge) {
    const GameSettings& s = GameSettings::Get();
    return ChallengeKey(challenge, s.adChallengeFactor, s.adChallengeOffset);
}

// This is what lets a journal entry be settled as taken. A 302 or a 500 is reached but not
// delivered, so its entry waits.
bool WireFormat::Delivered(const engine::HttpResult& result) {
    return Reached(result) && result.status >= 200 && result.status < 300;
}

// Any HTTP status counts, a 500 included: the server answered, whatever it said. Sync tests for a
// refusal through this, so a 4xx counts as one only if its result has an empty error.
bool WireFormat::Reached(const engine::HttpResult& result) {
    return result.done && result.error.empty() && result.status > 0;
}
