#pragma once
// The account server's wire format, the one place that knows it: every request the game sends
// (method, address under the server setting, headers, body) and every reply it reads.
//
// Login, registration, the game-record creation and the top ten go through the client's JSON
// style (HttpClient::Send); the balance, best-score, skin and ad-view requests are plain ones a
// routine awaits (HttpClient::Start), judged by Delivered or Reached. `authorization` is the
// stored token value, "Bearer " and the token already, sent as it is even when empty.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Currency.h"
#include "HttpRequest.h"
#include "JustLogin.h"
#include "LoginReply.h"
#include "RankingData.h"
#include "SkinPurchaseReply.h"
#include "User.h"

class WireFormat {
public:
    // Records as compact UTF-8 JSON, members in their declared order.
    static std::string Json(const JustLogin& login);
    static std::string Json(const User& user);
    static std::string Json(const Bricks& bricks);

    // An e-mail address as typed, the way the server knows it: lower case, no surrounding space.
    static std::string TypedEmail(std::string_view typed);

    // The requests.
    static engine::HttpRequest Login(const JustLogin& login);  // the typed login
    static engine::HttpRequest Login(const User& user);        // the automatic login
    static engine::HttpRequest Register(const User& user);
    static engine::HttpRequest AddBricks(const std::string& username,
                                         const std::string& authorization);
    // A change to one balance ("addGems" on the wire carries both; the other goes as "0").
    static engine::HttpRequest AddToBalance(const std::string& username, Currency currency,
                                            int32_t amount, const std::string& authorization);
    static engine::HttpRequest AddHighScore(const std::string& username, int32_t highscore,
                                            const std::string& authorization);
    static engine::HttpRequest SetSkins(const std::string& skins, const std::string& username,
                                        const std::string& authorization);
    static engine::HttpRequest TopTen(const std::string& authorization);
    static engine::HttpRequest AskForKey(const std::string& username,
                                         const std::string& authorization);
    static engine::HttpRequest AdsWatched(const std::string& username, int32_t adsAmount,
                                          int32_t key, const std::string& authorization);
    // Debits the price and records the skin in one step on the server; a repeat of the same key
    // is answered as the first time and charges nothing more.
    static engine::HttpRequest BuySkin(const std::string& username, int skin, int32_t coinAmount,
                                       int32_t gemAmount, const std::string& authorization);
    // Ends the token's life on the server.
    static engine::HttpRequest Logout(const std::string& authorization);

    // Every request that changes the server carries the id of the change, so that a repeat of it
    // (a re-send after a lost reply, by us or by the network library) is applied once.
    static void WithKey(engine::HttpRequest* request, const std::string& key);
    // 128 random bits as 32 lowercase hexadecimal digits.
    static std::string NewKey();
    static bool IsKey(std::string_view key);

    // The replies. False with a message when the text is not JSON (or, for the top ten, not a
    // list); what is read stays in `out`.
    static bool ReadLoginReply(std::string_view text, LoginReply* out, std::string* error);
    static bool ReadTopTen(std::string_view text, std::vector<RankingData>* out,
                           std::string* error);
    // The purchase's answer: a JSON object with "charged", "coins", "gems" and "skins"; false
    // with a message when it is not one, or when a member is missing or of the wrong kind.
    static bool ReadSkinPurchase(std::string_view text, SkinPurchaseReply* out, std::string* error);
    // The whole body as one 32-bit signed decimal, optionally signed and surrounded by white
    // space; nothing for anything else.
    static std::optional<int32_t> ReadChallenge(std::string_view body);
    // challenge x factor - offset, wrapping in 32 bits as the server computes it. Without the
    // constants, the settings' are used.
    static int32_t ChallengeKey(int32_t challenge, int32_t factor, int32_t offset);
    static int32_t ChallengeKey(int32_t challenge);

    // The two outcome tests of a plain request. Delivered: the server answered with a 2xx, so
    // it took the change. Reached: the server answered, whatever the status.
    static bool Delivered(const engine::HttpResult& result);
    static bool Reached(const engine::HttpResult& result);
};
