#include "Sync.h"

#include <memory>
#include <optional>

#include "CommonUI.h"
#include "GameData.h"
#include "HttpClient.h"
#include "Log.h"
#include "PlayManager.h"
#include "WireFormat.h"

using namespace engine;

namespace {
void AddCoins(int amount) {
    GameData::notsendcoin(GameData::kPending.Add(GameData::notsendcoin(), amount));
}
void AddGems(int amount) {
    GameData::notsendgem(GameData::kPending.Add(GameData::notsendgem(), amount));
}
Routine OneFrame() {
    co_await NextFrame();
}
}  // namespace

void Sync::Toast(const std::string& text, float time) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr)
        ui->SetToast(text, time);
    else
        Log::Warning("Sync: no shared UI for the toast \"" + text + "\"");
}

Routine Sync::Report(HttpRequest request, Settle settle, std::string toast) {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        settle(false, "no HTTP client");
        co_return;
    }
    // Shared with the client's steps, which outlive this routine.
    auto delivered = std::make_shared<std::optional<bool>>();
    http->Send(
        std::move(request),
        [delivered, settle](const std::string&) {
            settle(true, "");
            *delivered = true;
        },
        [delivered, settle](const std::string& error) {
            settle(false, error);
            *delivered = false;
        });
    // The wait holds a plain pointer (the frame keeps the flag alive while it waits) and is a
    // named awaiter: g++ 12 may destroy a closure inside a co_await expression twice.
    const std::optional<bool>* answer = delivered.get();
    WaitAwaiter answered = WaitUntil([answer] { return answer->has_value(); });
    co_await answered;
    if (**delivered) Toast(toast);
}

// The senders below build their report and hand it back without awaiting it themselves: g++ 12
// destroys a closure passed by value to a coroutine twice when the call stands in a co_await.
Routine Sync::PushPending(int type) {
    if (type != 0 && type != 1) return {};
    bool coins = type == 1;
    int amount = coins ? GameData::notsendcoin() : GameData::notsendgem();
    std::string username = GameData::username();
    return Report(
        WireFormat::AddGems(username, coins ? 0 : amount, coins ? amount : 0, GameData::token()),
        [coins, amount, username](bool delivered, const std::string&) {
            // A logout while the push was on its way dropped the pending values with the
            // account; taking the amount off again would charge the next account for it.
            if (!delivered || GameData::username() != username) return;
            if (coins)
                AddCoins(-amount);
            else
                AddGems(-amount);
        },
        coins ? "Send coin" : "Send gem");
}

Routine Sync::PushBestScore() {
    return Report(
        WireFormat::AddHighScore(GameData::username(), GameData::BestScore(), GameData::token()),
        [](bool delivered, const std::string&) {
            if (delivered) GameData::highscorenotsend(false);
        },
        "high Score Sended");
}

Routine Sync::ReportCoinReward(int value) {
    return Report(
        WireFormat::AddGems(GameData::username(), 0, value, GameData::token()),
        [value](bool delivered, const std::string& error) {
            if (delivered) return;
            AddCoins(value);
            Log::Info("Sync: the coin reward was not delivered: " + error);
        },
        "Send coin");
}

Routine Sync::ReportBestScore() {
    std::string username = GameData::username();
    // Logged out: no flag either; the next login brings the server's best score.
    if (username.empty()) return OneFrame();
    return Report(
        WireFormat::AddHighScore(username, GameData::BestScore(), GameData::token()),
        [](bool delivered, const std::string&) {
            if (!delivered) GameData::highscorenotsend(true);
        },
        "high Score Sended");
}

Routine Sync::ReportFreeReward(int type, int amount) {
    if (type != 0 && type != 1) return {};
    bool coins = type == 1;
    return Report(
        WireFormat::AddGems(GameData::username(), coins ? 0 : amount, coins ? amount : 0,
                            GameData::token()),
        [coins, amount](bool delivered, const std::string&) {
            if (delivered) return;
            if (coins)
                AddCoins(amount);
            else
                AddGems(amount);
        },
        coins ? "Send coin" : "Send gem");
}

Routine Sync::ReportSkinPurchase(int32_t gem, int32_t coin, std::function<void()> onReached) {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Warning("Sync: no HTTP client for the skin purchase");
        co_return;
    }
    HttpOperation op =
        http->Start(WireFormat::AddGems(GameData::username(), gem, coin, GameData::token()));
    co_await op;
    if (WireFormat::Reached(op.result())) {
        if (onReached) onReached();
        co_return;
    }
    Toast(op.result().error);
}
