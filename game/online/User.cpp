#include "online/User.h"

#include <algorithm>

#include "core/Log.h"
#include "frame/GameData.h"
#include "online/Journal.h"
#include "online/Sync.h"
#include "online/WireFormat.h"

using namespace engine;

bool User::IsSkinString(const std::string& skin) {
    if (skin.size() > kSkinCount) return false;
    for (char c : skin)
        if (c != '0' && c != '1') return false;
    return true;
}

void User::GetUserData(const LoginReply::Account& u) {
    // The server's record, with what the journal still holds for it on top: a reward or a best
    // score made here and not yet confirmed is no less the player's (no entry's request is out
    // while a login is, so the server's figures hold none of them).
    int best = u.bricks.highScore;
    for (const JournalEntry& e : Journal::Entries())
        if (e.what == JournalEntry::What::BestScore) best = std::max(best, e.amount);
    GameData::BestScore(best);
    std::string nick = u.fullname;
    for (char& c : nick)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    GameData::NickName(nick);
    // A new account comes with level 0; the device counts from 1. No report ever carries the
    // level to the server, so its figure is the one of the day the account was made: taking it
    // as it stands would undo every level gained since, at every home-screen login. The higher
    // of the two is kept.
    int level = GameData::kLevel.Clamp(u.level);
    if (level > GameData::PlayerLevel()) GameData::PlayerLevel(level);
    GameData::username(u.username);
    GameData::Coin(GameData::kBalance.Add(u.bricks.coins, GameData::notsendcoin()));
    GameData::Gem(GameData::kBalance.Add(u.bricks.gems, GameData::notsendgem()));
    GameData::Watch(u.adsWatched);
    // A skin string still on its way is newer than the server's: the skins it adds stay owned.
    if (std::optional<JournalEntry> waiting = Journal::Latest(JournalEntry::What::Skins))
        GameData::Getskin(waiting->skins);
    else if (IsSkinString(u.bricks.skins))
        GameData::Getskin(u.bricks.skins);
    else
        Log::Warning(
            "User: the server's skin string is not one of 0 and 1 per skin; kept the "
            "device's");
    if (u.hasBricks) GameData::havebreak("bricks");
}

Routine User::SendSkinsIfPending(const std::function<std::string()>& rebuild) {
    if (GameData::Getskin().size() == kSkinCount || GameData::skinsended() || !rebuild) return {};
    GameData::Getskinnotsended(rebuild());
    return sendSkin(GameData::Getskinnotsended());
}

Routine User::sendSkin(std::string skin) {
    return Sync::ReportSkins(skin);
}
