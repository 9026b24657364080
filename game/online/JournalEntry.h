#pragma once
// One change the server has still to take: what it is and the id it travels under.
#include <cstdint>
#include <string>
#include <utility>

struct JournalEntry {
    enum class What { Coins, Gems, BestScore, Skins, Purchase, AdViews };
    std::string id;  // 32 lowercase hexadecimal digits, made before the request first leaves
    What what = What::Coins;
    // Coins, Gems: the change. BestScore: the score. Purchase: the skin's id. AdViews: how many
    // (at most kMaxAdViews).
    int32_t amount = 0;
    // Purchase: the price, in both currencies (one of them 0).
    int32_t coins = 0;
    int32_t gems = 0;
    // Skins: the ownership string.
    std::string skins;

    // The most ad views one report carries; more go in several.
    static constexpr int32_t kMaxAdViews = 1000;

    // Entries without their id yet (Journal::Add gives it).
    static JournalEntry Of(What what, int32_t amount) {
        JournalEntry e;
        e.what = what;
        e.amount = amount;
        return e;
    }
    static JournalEntry OfSkins(std::string skins) {
        JournalEntry e = Of(What::Skins, 0);
        e.skins = std::move(skins);
        return e;
    }
    static JournalEntry OfPurchase(int skin, int32_t coins, int32_t gems) {
        JournalEntry e = Of(What::Purchase, skin);
        e.coins = coins;
        e.gems = gems;
        return e;
    }

    bool operator==(const JournalEntry&) const = default;
};
