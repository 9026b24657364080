#pragma once
// The player's stored record: one property per stored value, each read from and written to the
// preferences store at the moment it is used. Nothing is cached. The password and the token live
// in the credential store, never in the preferences file.
#include <string>

#include "StoredRange.h"

class GameData {
public:
    // The range each stored number is kept in. A value read outside it is logged once and brought
    // in (see StoredRange); sums stop at its ends instead of wrapping, so callers add with them:
    //   GameData::Coin(GameData::kBalance.Add(GameData::Coin(), reward));
    // Coin, Gem: nine digits, the most the wallet has room for.
    static constexpr engine::StoredRange kBalance{0, 999'999'999};
    // notsendcoin, notsendgem: changes still to report, either way.
    static constexpr engine::StoredRange kPending{-999'999'999, 999'999'999};
    // BestScore, Save_Score and the score of the game in play.
    static constexpr engine::StoredRange kScore{0, 999'999'999};
    // BestTurn, Save_Turn: a resumed game fires one ball per turn, so a turn count is a volley
    // size; 9,999 balls 0.035 s apart still come home within six minutes.
    static constexpr engine::StoredRange kTurn{0, 9'999};
    // PlayerLevel: the highest level whose experience bar (PlayerMaxExp) fits in 32 bits.
    static constexpr engine::StoredRange kLevel{1, 927};
    // Watch, watchNotsended and the statistics totals.
    static constexpr engine::StoredRange kCount{0, 999'999'999};
    // BgmCount: the pause popup's ten tracks, shown as Music 1 to Music 10.
    static constexpr engine::StoredRange kBgm{0, 9};
    // SelectBallNum: the 27 ball skins, one a row of BallSkinTable (checked there when it
    // builds). Select_Icon: the profile page's 16 icons.
    static constexpr engine::StoredRange kBallSkin{0, 26, true};
    static constexpr engine::StoredRange kIcon{0, 15, true};
    static constexpr int kBallSkinCount = kBallSkin.max + 1;
    static constexpr int kIconCount = kIcon.max + 1;
    // "ball ads {0}": rewarded videos still to watch for a skin, from 3 down.
    static constexpr engine::StoredRange kAdsToWatch{0, 3};
    // VolumeEffect, VolumeMusic.
    static constexpr engine::StoredFloatRange kVolume{0.f, 1.f};

#define BRICKS_INT_PROPERTY(Name) \
    static int Name();            \
    static void Name(int value);
#define BRICKS_FLOAT_PROPERTY(Name) \
    static float Name();            \
    static void Name(float value);
#define BRICKS_STRING_PROPERTY(Name) \
    static std::string Name();       \
    static void Name(const std::string& value);
#define BRICKS_BOOL_PROPERTY(Name) \
    static bool Name();            \
    static void Name(bool value);

    BRICKS_INT_PROPERTY(Coin)
    BRICKS_INT_PROPERTY(Gem)
    BRICKS_INT_PROPERTY(BestScore)
    BRICKS_INT_PROPERTY(BestTurn)
    BRICKS_INT_PROPERTY(Score)
    BRICKS_INT_PROPERTY(Save_Score)
    BRICKS_INT_PROPERTY(Turn)
    BRICKS_INT_PROPERTY(Save_Turn)
    BRICKS_FLOAT_PROPERTY(PlayerExp)
    BRICKS_INT_PROPERTY(PlayerLevel)
    BRICKS_INT_PROPERTY(SelectBallNum)
    BRICKS_INT_PROPERTY(Select_Icon)
    BRICKS_INT_PROPERTY(BgmCount)
    BRICKS_STRING_PROPERTY(NickName)
    BRICKS_STRING_PROPERTY(username)
    BRICKS_STRING_PROPERTY(password)
    BRICKS_STRING_PROPERTY(token)
    BRICKS_STRING_PROPERTY(havebreak)
    BRICKS_INT_PROPERTY(Watch)
    BRICKS_INT_PROPERTY(watchNotsended)
    BRICKS_INT_PROPERTY(notsendcoin)
    BRICKS_INT_PROPERTY(notsendgem)
    BRICKS_BOOL_PROPERTY(highscorenotsend)
    BRICKS_STRING_PROPERTY(Getskin)
    BRICKS_STRING_PROPERTY(Getskinnotsended)
    BRICKS_BOOL_PROPERTY(skinsended)
    BRICKS_INT_PROPERTY(CountPlay)
    BRICKS_INT_PROPERTY(CountBreakBricks)
    BRICKS_INT_PROPERTY(CountAllClear)
    BRICKS_INT_PROPERTY(CountLuckyBonus)
    BRICKS_INT_PROPERTY(CountHighestCombo)
    // The first-run hints of the field, each shown once: aiming (done once the player has
    // fired) and the charged rocket.
    BRICKS_BOOL_PROPERTY(HintAimShown)
    BRICKS_BOOL_PROPERTY(HintRocketShown)
#undef BRICKS_INT_PROPERTY
#undef BRICKS_FLOAT_PROPERTY
#undef BRICKS_STRING_PROPERTY
#undef BRICKS_BOOL_PROPERTY

    // "ball {0}": skin `id` owned on this device. "ball ads {0}": videos still to watch for it.
    static bool BallUnlock(int id);
    static void BallUnlock(int id, bool value);
    static int BallAds(int id);
    static void BallAds(int id, int value);
    // "Icon_Unlock" + number: 1 once profile icon `num` is owned.
    static bool IconUnlock(int num);
    static void IconUnlock(int num, bool value);

    // The wallet's own change, earned (positive) or spent (negative), kept within kBalance; what
    // caused it ("reward", "skin 5") goes to the wallet ledger. The server's copy of a balance
    // is stored with the plain setters instead.
    static void AddCoin(int change, const std::string& cause);
    static void AddGem(int change, const std::string& cause);

    // PlayerExp reads within 0 to PlayerMaxExp: more than a level's worth would be a level-up
    // that never happened.
    // Experience needed to finish the current level: L + 500 L (5 L - 5) in 32-bit integers.
    static float PlayerMaxExp();
    // Adds the finished game's five counters to the stored totals.
    static void SaveData();
    // Logout: every stored value and both secrets go.
    static void DeleteAll();
};
