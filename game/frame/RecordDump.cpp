/*
 * Gathers the stored values into one flat JSON object, read through the static getters of GameData
 * and, for the two volumes, of Data. Nothing is kept between calls, so each call to Make reads the
 * getters afresh.
 */
#include "RecordDump.h"

#include "Data.h"
#include "GameData.h"

nlohmann::json RecordDump::Make() {
    // Starts as JSON null; the first assignment by key turns it into an object. A plain
    // nlohmann::json keeps its keys sorted, so the order of the lines below does not show in the
    // dump.
    nlohmann::json r;
    r["Coin"] = GameData::Coin();
    r["Gem"] = GameData::Gem();
    r["BestScore"] = GameData::BestScore();
    r["BestTurn"] = GameData::BestTurn();
    r["Score"] = GameData::Score();
    r["Save_Score"] = GameData::Save_Score();
    r["Turn"] = GameData::Turn();
    r["Save_Turn"] = GameData::Save_Turn();
    r["PlayerExp"] = GameData::PlayerExp();
    r["PlayerLevel"] = GameData::PlayerLevel();
    r["PlayerMaxExp"] = GameData::PlayerMaxExp();
    r["SelectBallNum"] = GameData::SelectBallNum();
    r["Select_Icon"] = GameData::Select_Icon();
    r["BgmCount"] = GameData::BgmCount();
    r["NickName"] = GameData::NickName();
    r["username"] = GameData::username();
    // Only the result of the empty test goes out, here and for the token; the value itself must
    // not reach the dump.
    r["password"] = GameData::password().empty() ? "unset" : "set";
    r["token"] = GameData::token().empty() ? "unset" : "set";
    r["havebreak"] = GameData::havebreak();
    r["Watch"] = GameData::Watch();
    r["watchNotsended"] = GameData::watchNotsended();
    r["notsendcoin"] = GameData::notsendcoin();
    r["notsendgem"] = GameData::notsendgem();
    r["highscorenotsend"] = GameData::highscorenotsend();
    r["Getskin"] = GameData::Getskin();
    r["Getskinnotsended"] = GameData::Getskinnotsended();
    r["skinsended"] = GameData::skinsended();
    r["CountPlay"] = GameData::CountPlay();
    r["CountBreakBricks"] = GameData::CountBreakBricks();
    r["CountAllClear"] = GameData::CountAllClear();
    r["CountLuckyBonus"] = GameData::CountLuckyBonus();
    r["CountHighestCombo"] = GameData::CountHighestCombo();
    r["HintAimShown"] = GameData::HintAimShown();
    r["HintRocketShown"] = GameData::HintRocketShown();
    r["VolumeEffect"] = Data::VolumeEffect();
    r["VolumeMusic"] = Data::VolumeMusic();
    return r;
}
