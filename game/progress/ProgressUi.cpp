/*
 * Small helpers for messages, sounds and payments in the progress screens; the toast and sound
 * calls do nothing when their manager is absent.
 */
#include "ProgressUi.h"

#include "CoinGem.h"
#include "CommonUI.h"
#include "GameData.h"
#include "PlayManager.h"
#include "SoundList.h"
#include "SoundManager.h"

namespace ProgressUi {

void Toast(const std::string& text, float time) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(text, time);
}

void Effect(std::string_view clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}

bool Affordable(CostType currency, int cost) {
    bool coin = currency == CostType::Coin;
    // Any currency but Coin is checked against the gems. A balance equal to the cost is enough.
    if ((coin ? GameData::Coin() : GameData::Gem()) >= cost) return true;
    Toast(coin ? "Not enough coin." : "Not enough gem.", 1.5f);
    Effect(SoundList::sound_common_sfx_error);
    return false;
}

// Does not check the balance, so call Affordable first. Currencies other than Coin and Gem change
// nothing.
void Pay(CostType currency, int cost, const std::string& what) {
    CoinGem* wallet = CoinGem::Shared();
    if (currency == CostType::Coin) {
        GameData::AddCoin(-cost, what);
        if (wallet) wallet->SetCoin();
    } else if (currency == CostType::Gem) {
        GameData::AddGem(-cost, what);
        if (wallet) wallet->SetGem();
    }
}

bool LoggedIn() {
    return !GameData::username().empty();
}

}  // namespace ProgressUi
