#include "online/Sync.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "frame/CommonUI.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "net/HttpClient.h"
#include "online/Journal.h"
#include "online/WireFormat.h"
#include "store/PrefsBatch.h"

using namespace engine;
using What = JournalEntry::What;

namespace {
uint64_t session = 0;

// What became of one entry's request, shared by the settling routine and the owners awaiting it.
struct Outcome {
    bool done = false;
    bool delivered = false;  // 2xx, in the session that sent it
    HttpResult result;
};
// Entries whose request is on its way: a second push of one waits for the same answer instead
// of sending it twice.
std::unordered_map<std::string, std::shared_ptr<Outcome>> onTheWay;

// A login and the journal's requests never cross: a login leaves once every entry sent before it
// is answered, and entries wait while it is out. Its balances then hold every change the server
// took (a re-sent one it had taken already is answered from its receipt and leaves the journal)
// and none of those still waiting, which the device adds on top (see User::GetUserData).
int loginsOnTheWire = 0;

// The server heard the change and said no (4xx): it applied nothing.
bool Refused(const HttpResult& r) {
    return WireFormat::Reached(r) && r.status >= 400 && r.status < 500;
}

// `answer`: the ad-view challenge's answer, for the one report that needs it.
HttpRequest RequestFor(const JournalEntry& e, int32_t answer) {
    const std::string username = GameData::username(), token = GameData::token();
    HttpRequest r;
    switch (e.what) {
        case What::Coins:
            r = WireFormat::AddToBalance(username, Currency::Coins, e.amount, token);
            break;
        case What::Gems:
            r = WireFormat::AddToBalance(username, Currency::Gems, e.amount, token);
            break;
        case What::BestScore:
            r = WireFormat::AddHighScore(username, e.amount, token);
            break;
        case What::Skins:
            r = WireFormat::SetSkins(e.skins, username, token);
            break;
        case What::Purchase:
            r = WireFormat::BuySkin(username, e.amount, e.coins, e.gems, token);
            break;
        case What::AdViews:
            r = WireFormat::AdsWatched(username, e.amount, answer, token);
            break;
    }
    WireFormat::WithKey(&r, e.id);
    return r;
}

const char* ToastFor(What what) {
    switch (what) {
        case What::Coins:
            return "Send coin";
        case What::Gems:
            return "Send gem";
        case What::BestScore:
            return "high Score Sended";
        case What::AdViews:
            return "Send watch is Success";
        case What::Skins:
        case What::Purchase:
            break;
    }
    return "";
}

std::shared_ptr<Outcome> Dispatch(const JournalEntry& e);

// The server took the purchase: pay what it charged, unlock the skin, and send the whole
// ownership string, all from one transaction.
void ApplyPurchase(const JournalEntry& e, const HttpResult& result) {
    SkinPurchaseReply reply;
    std::string error;
    if (!WireFormat::ReadSkinPurchase(result.body, &reply, &error)) {
        // The debit went through (2xx): paying is the side that never gives a free skin.
        Log::Warning("Sync: " + error + "; the skin is paid as charged");
        reply.charged = true;
    }
    JournalEntry skins;
    {
        PrefsBatch batch;
        if (!Journal::Remove(e.id)) return;  // settled already by a re-send
        const std::string what = "skin " + std::to_string(e.amount);
        if (reply.charged) {
            GameData::AddCoin(-e.coins, what);
            GameData::AddGem(-e.gems, what);
        }
        GameData::BallUnlock(e.amount, true);
        std::string own = Sync::OwnershipString();
        GameData::Getskin(own);
        skins = Journal::Add(JournalEntry::OfSkins(own));
    }
    Dispatch(skins);
}

void Settled(const JournalEntry& e, const HttpResult& result, bool delivered) {
    if (e.what == What::Skins) GameData::skinsended(WireFormat::Reached(result));
    if (delivered) {
        if (e.what == What::Purchase) {
            ApplyPurchase(e, result);
        } else if (e.what == What::AdViews) {
            // One more, whatever the number of views the report carried.
            PrefsBatch batch;
            if (Journal::Remove(e.id)) GameData::Watch(GameData::kCount.Add(GameData::Watch(), 1));
        } else {
            Journal::Remove(e.id);
        }
        return;
    }
    // A purchase the server refused is over: nothing was charged, nothing is applied. Anything
    // else waits: the server may not have heard of it, or may take it later (a token renewed).
    if (e.what == What::Purchase && Refused(result)) Journal::Remove(e.id);
}

// Ends an outcome that never got an answer to settle.
void Unanswered(const JournalEntry& e, Outcome* out, HttpResult result) {
    onTheWay.erase(e.id);
    out->result = std::move(result);
    out->done = true;
}

Routine Settle(JournalEntry e, uint64_t sentIn, std::shared_ptr<Outcome> out) {
    // The request leaves a frame later: by then the entry, written in the same batch as the
    // change that made it, is in the file, so no request ever leaves ahead of its entry.
    co_await NextFrame();
    if (loginsOnTheWire > 0) {
        WaitAwaiter loggedIn = WaitUntil([] { return loginsOnTheWire == 0; });
        co_await loggedIn;
    }
    HttpClient* http = HttpClient::Current();
    // A logout since: the entry went with the record.
    if (sentIn != session || !http) {
        Unanswered(e, out.get(), {true, 0, "", "Logged out before the request left"});
        co_return;
    }
    int32_t answer = 0;
    if (e.what == What::AdViews) {
        // The report answers a challenge asked for just before it.
        HttpOperation ask =
            http->Start(WireFormat::AskForKey(GameData::username(), GameData::token()));
        co_await ask;
        std::optional<int32_t> challenge = WireFormat::ReadChallenge(ask.result().body);
        if (!challenge || sentIn != session) {
            if (sentIn == session)
                Log::Warning("Sync: no ad-view challenge to answer (" +
                             (WireFormat::Reached(ask.result())
                                  ? std::string("not a number")
                                  : HttpClient::FailureMessage(ask.result())) +
                             "); the views wait");
            Unanswered(e, out.get(), ask.result());
            co_return;
        }
        answer = WireFormat::ChallengeKey(*challenge);
    }
    HttpOperation op = http->Start(RequestFor(e, answer));
    co_await op;
    onTheWay.erase(e.id);
    out->result = op.result();
    // A logout since: the entry went with the record, and this answer belongs to no one now.
    if (sentIn == session) {
        out->delivered = WireFormat::Delivered(out->result);
        Settled(e, out->result, out->delivered);
    }
    out->done = true;
}

std::shared_ptr<Outcome> Dispatch(const JournalEntry& e) {
    if (auto it = onTheWay.find(e.id); it != onTheWay.end()) return it->second;
    auto out = std::make_shared<Outcome>();
    HttpClient* http = HttpClient::Current();
    PlayManager* pm = PlayManager::Instance();
    if (!http || !pm) {
        out->result = {true, 0, "", "No connection to the account server"};
        out->done = true;
        return out;
    }
    onTheWay[e.id] = out;
    // The scene-flow manager outlives every scene: the answer settles the entry even when the
    // screen that made the change is gone.
    pm->StartCoroutine(Settle(e, session, out));
    return out;
}

// The owner's side: waits for the outcomes, then one toast for each delivered.
Routine Await(std::vector<std::shared_ptr<Outcome>> outcomes, std::string toast, std::string what) {
    for (const auto& out : outcomes) {
        // A plain pointer in a named awaiter: g++ 12 may destroy a closure inside a co_await
        // expression twice. The vector keeps the outcome alive while it waits.
        const Outcome* o = out.get();
        WaitAwaiter answered = WaitUntil([o] { return o->done; });
        co_await answered;
        if (out->delivered) {
            if (!toast.empty()) Sync::Toast(toast);
        } else if (!what.empty()) {
            Log::Info("Sync: the " + what +
                      " was not delivered: " + HttpClient::FailureMessage(out->result));
        }
    }
}

// Purchases sent again: the player hears of one the server refused, not of one still waiting.
Routine AwaitRefusals(std::vector<std::shared_ptr<Outcome>> outcomes) {
    for (const auto& out : outcomes) {
        const Outcome* o = out.get();
        WaitAwaiter answered = WaitUntil([o] { return o->done; });
        co_await answered;
        if (Refused(out->result)) Sync::Toast(HttpClient::FailureMessage(out->result), 3);
    }
}

Routine OneFrame() {
    co_await NextFrame();
}

Routine AwaitSkins(std::shared_ptr<Outcome> out) {
    const Outcome* o = out.get();
    WaitAwaiter answered = WaitUntil([o] { return o->done; });
    co_await answered;
    Sync::Toast(WireFormat::Reached(out->result) ? "skin data sended to server"
                                                 : "skin data not sended to server");
    co_await NextFrame();
}

Routine AwaitPurchase(std::shared_ptr<Outcome> out, std::function<void()> onApplied) {
    const Outcome* o = out.get();
    WaitAwaiter answered = WaitUntil([o] { return o->done; });
    co_await answered;
    if (out->delivered) {
        if (onApplied) onApplied();
        co_return;
    }
    const HttpResult& r = out->result;
    std::string message = HttpClient::FailureMessage(r);
    Sync::Toast(Refused(r) ? message : message + "\nThe purchase is sent again later", 3);
}
}  // namespace

Routine Sync::LogIn(HttpRequest login, std::function<void(const std::string&)> onReply,
                    std::function<void(const std::string&)> onFailure) {
    const uint64_t sentIn = session;
    WaitAwaiter quiet = WaitUntil([] { return onTheWay.empty(); });
    co_await quiet;
    if (sentIn != session) co_return;  // logged out meanwhile: nobody to log in
    HttpClient* http = HttpClient::Current();
    if (!http) {
        if (onFailure) onFailure("No connection to the account server");
        co_return;
    }
    // The count lives in the callbacks, not in this routine: a login whose owner is gone is
    // still answered, and the entries waiting for it must go on.
    ++loginsOnTheWire;
    http->Send(
        std::move(login),
        [onReply](const std::string& text) {
            --loginsOnTheWire;
            if (onReply) onReply(text);
        },
        [onFailure](const std::string& why) {
            --loginsOnTheWire;
            if (onFailure) onFailure(why);
        });
}

uint64_t Sync::Session() {
    return session;
}

std::string Sync::OwnershipString() {
    std::string s;
    for (int i = 0; i < GameData::kBallSkinCount; ++i)
        s += (i == 0 || GameData::BallUnlock(i)) ? '1' : '0';
    return s;
}

void Sync::Toast(const std::string& text, float time) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr)
        ui->SetToast(text, time);
    else
        Log::Warning("Sync: no shared UI for the toast \"" + text + "\"");
}

Routine Sync::PushPending(What what) {
    if (GameData::username().empty()) return {};
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const JournalEntry& e : Journal::Entries())
        if (e.what == what) outcomes.push_back(Dispatch(e));
    if (outcomes.empty()) return {};
    if (what == What::Purchase) return AwaitRefusals(std::move(outcomes));
    return Await(std::move(outcomes), ToastFor(what), "");
}

Routine Sync::PushPending(Currency currency) {
    return PushPending(currency == Currency::Coins ? What::Coins : What::Gems);
}

void Sync::PushAll() {
    if (GameData::username().empty()) return;
    for (const JournalEntry& e : Journal::Entries()) Dispatch(e);
}

Routine Sync::ReportCoinReward(int value) {
    JournalEntry e = Journal::Add(JournalEntry::Of(What::Coins, value));
    return Await({Dispatch(e)}, "Send coin", "coin reward");
}

Routine Sync::ReportBestScore() {
    // Logged out: no entry either; the next login brings the server's best score.
    if (GameData::username().empty()) return OneFrame();
    JournalEntry e = Journal::Add(JournalEntry::Of(What::BestScore, GameData::BestScore()));
    return Await({Dispatch(e)}, "high Score Sended", "best score");
}

Routine Sync::ReportFreeReward(Currency currency, int amount) {
    bool coins = currency == Currency::Coins;
    JournalEntry e = Journal::Add(JournalEntry::Of(coins ? What::Coins : What::Gems, amount));
    return Await({Dispatch(e)}, coins ? "Send coin" : "Send gem", "free reward");
}

Routine Sync::ReportSkins(const std::string& skins) {
    if (GameData::username().empty()) return {};
    JournalEntry e = Journal::Add(JournalEntry::OfSkins(skins));
    return AwaitSkins(Dispatch(e));
}

Routine Sync::ReportAdViews(int views) {
    // Nobody logged in: the views are neither reported nor remembered.
    if (GameData::username().empty() || views <= 0) return OneFrame();
    std::vector<std::shared_ptr<Outcome>> outcomes;
    std::vector<JournalEntry> entries;
    {
        PrefsBatch batch;
        for (; views > 0; views -= JournalEntry::kMaxAdViews)
            entries.push_back(Journal::Add(
                JournalEntry::Of(What::AdViews, std::min(views, JournalEntry::kMaxAdViews))));
    }
    for (const JournalEntry& e : entries) outcomes.push_back(Dispatch(e));
    return Await(std::move(outcomes), "Send watch is Success", "ad-view report");
}

Routine Sync::BuySkin(int skin, int32_t coins, int32_t gems, std::function<void()> onApplied) {
    // A purchase of this skin still waiting for its answer is the same purchase: sent again
    // under its own id, it is charged at most once.
    std::optional<JournalEntry> e;
    for (const JournalEntry& p : Journal::Entries())
        if (p.what == What::Purchase && p.amount == skin) e = p;
    if (!e) e = Journal::Add(JournalEntry::OfPurchase(skin, coins, gems));
    return AwaitPurchase(Dispatch(*e), std::move(onApplied));
}

void Sync::CarryOverGuest(int coins, int gems, int bestScore) {
    {
        PrefsBatch batch;
        // The guest's own waiting changes are in the balances carried over, and the login just
        // added them to the account's: they count once.
        const int64_t waitingCoins = GameData::notsendcoin(), waitingGems = GameData::notsendgem();
        Journal::RemoveAll(What::Coins);
        Journal::RemoveAll(What::Gems);
        GameData::Coin(GameData::kBalance.Add(GameData::Coin(), coins - waitingCoins));
        GameData::Gem(GameData::kBalance.Add(GameData::Gem(), gems - waitingGems));
        if (bestScore > GameData::BestScore()) GameData::BestScore(bestScore);
        if (coins != 0) Journal::Add(JournalEntry::Of(What::Coins, coins));
        if (gems != 0) Journal::Add(JournalEntry::Of(What::Gems, gems));
        if (GameData::BestScore() > 0)
            Journal::Add(JournalEntry::Of(What::BestScore, GameData::BestScore()));
        std::string own = OwnershipString();
        if (own.find('1', 1) != std::string::npos) {
            GameData::Getskin(own);
            Journal::Add(JournalEntry::OfSkins(own));
        }
    }
    PushAll();
}

void Sync::LogOut() {
    const std::string token = GameData::token();
    ++session;
    onTheWay.clear();
    GameData::DeleteAll();
    HttpClient* http = HttpClient::Current();
    // Best effort: offline, the token simply ends its life on the server's own clock.
    if (http && !token.empty()) http->Send(WireFormat::Logout(token), nullptr, nullptr);
}
