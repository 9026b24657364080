#pragma once
// The small reports that tell the account server about a change already made on the device.
// Each change is first written to the journal of unsent changes (see Journal), in the same
// transaction as the change itself, then sent under the entry's id; the entry leaves the journal
// only when the server answered 2xx. The scene objects that own the reports (home screen, result
// screen, gem shop, skin list) start these routines and await them for their toasts; the
// settling itself runs on the long-lived scene-flow manager, so it happens whatever became of
// the owner, and whatever did not settle is sent again, under the same id, at the next home
// screen with a player logged in.
//
// A logout wins: a reply to a request started before it changes nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Routine.h"
#include "net/HttpRequest.h"
#include "online/Currency.h"
#include "online/JournalEntry.h"
#include "online/SkinPurchaseReply.h"

class Sync {
public:
    // Sends every waiting entry of a kind that is not on its way already, with the toast of its
    // kind for each one delivered. Nothing while logged out.
    static engine::Routine PushPending(JournalEntry::What what);
    static engine::Routine PushPending(Currency currency);
    // Sends every waiting entry of every kind (the home screen, a login that just finished).
    static void PushAll();

    // A finished game's coin reward, already added to the balance by the caller (in the same
    // batch): journaled and sent whether or not anyone is logged in.
    static engine::Routine ReportCoinReward(int value);
    // A new best score, already stored: nothing while logged out.
    static engine::Routine ReportBestScore();
    // A free reward the gem shop granted, already added to the balance (same batch).
    static engine::Routine ReportFreeReward(Currency currency, int amount);
    // The device's whole ownership string (one character per skin), while logged in; the toast
    // says whether it reached the server.
    static engine::Routine ReportSkins(const std::string& skins);

    // Rewarded videos and interstitials watched, while logged in: journaled in reports of at most
    // JournalEntry::kMaxAdViews, each answering a fresh challenge from the server. Each delivered
    // report counts one more in `Watch`. Nothing while logged out.
    static engine::Routine ReportAdViews(int views);

    // A skin bought while logged in, for `coins` or `gems`. The server debits and records the
    // skin in one step; only once it answered 2xx does the device pay (when the server charged)
    // and unlock the skin, then `onApplied` runs (the owner's sound and refresh). A refusal shows
    // the server's reason and changes nothing; an unknown outcome (no answer, a time limit, 5xx)
    // says so and keeps the purchase waiting, to be sent again under the same id.
    static engine::Routine BuySkin(int skin, int32_t coins, int32_t gems,
                                   std::function<void()> onApplied);

    // A guest who just registered: the new account starts with the guest's balances and best
    // score, sent through the journal so that the server holds them too.
    static void CarryOverGuest(int coins, int gems, int bestScore);

    // Sends a login once every entry sent before it is answered, and holds every entry's
    // request until the login is answered: the balances it brings back then hold none of the
    // changes still waiting, which the device adds on top. `onReply` gets the reply's body, `onFailure`
    // the failure's message; one of them runs once the login left, even when the owner of this
    // is gone. A logout while it waits to leave drops it.
    static engine::Routine LogIn(engine::HttpRequest login,
                                 std::function<void(const std::string&)> onReply,
                                 std::function<void(const std::string&)> onFailure);

    // Log out: the record and the secrets go, the server is told to forget the token (best
    // effort), and no reply to a request started before changes anything.
    static void LogOut();
    // Changes at every logout; a reply settles only in the session that sent its request.
    static uint64_t Session();

    // The device's ownership string from its own flags, one character per skin.
    static std::string OwnershipString();

    // Shows `text` through the shared UI for `time` seconds (logged when there is none).
    static void Toast(const std::string& text, float time = 1.5f);
};
