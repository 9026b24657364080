#pragma once
// The small reports that tell the account server about a change already made on the device, and
// the pending values that remember what it did not receive. The scene objects that own the
// reports (home screen, result screen, gem shop, skin list) start these routines and await them.
//
// A balance or best-score report runs its request in the long-lived HTTP client, so its pending
// step runs even when the owner's object is gone before the reply (the player leaves the result
// screen at once); only the toast belongs to the owner's routine and goes with it.
#include <cstdint>
#include <functional>
#include <string>

#include "HttpRequest.h"
#include "Routine.h"

class Sync {
public:
    // delivered: the server answered below 400; error: why not, otherwise empty.
    using Settle = std::function<void(bool delivered, const std::string& error)>;

    // Sends `request`, runs `settle` when it has finished (whatever became of the owner), then
    // shows `toast` when it was delivered.
    static engine::Routine Report(engine::HttpRequest request, Settle settle, std::string toast);

    // The home screen's pending push: coins (type 1) or gems (type 0), the whole pending amount.
    // Delivered: the amount sent comes off the pending value, so whatever was added while the
    // push was on its way stays pending. Any other type sends nothing.
    static engine::Routine PushPending(int type);
    // The home screen's pending best score; delivered clears `highscorenotsend`.
    static engine::Routine PushBestScore();
    // A finished game's coin reward, sent whether or not anyone is logged in; undelivered, it is
    // added to `notsendcoin` and the error goes to the log.
    static engine::Routine ReportCoinReward(int value);
    // A new best score: nothing while logged out; undelivered sets `highscorenotsend`.
    static engine::Routine ReportBestScore();
    // A free reward the gem shop granted: `amount` coins (type 1) or gems (type 0), the amount
    // actually granted. Undelivered, it is added to the pending value. Any other type: nothing.
    static engine::Routine ReportFreeReward(int type, int amount);
    // A skin bought while logged in: `gem` and `coin` are the (negative) changes. When the
    // request reached the server, `onReached` applies the purchase on the device; when it did not,
    // the transport's error shows as a toast and nothing changes.
    static engine::Routine ReportSkinPurchase(int32_t gem, int32_t coin,
                                              std::function<void()> onReached);

    // Shows `text` through the shared UI for `time` seconds (logged when there is none).
    static void Toast(const std::string& text, float time = 1.5f);
};
