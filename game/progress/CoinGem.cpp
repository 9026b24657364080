#include "CoinGem.h"

#include <memory>

#include "CommonUI.h"
#include "GameData.h"
#include "GameDataHooks.h"
#include "GameObject.h"
#include "PlayManager.h"
#include "Time.h"
#include "Tweens.h"
#include "UiTweens.h"
#include "Utility.h"

using namespace engine;

CoinGem* CoinGem::Shared() {
    PlayManager* pm = PlayManager::Instance();
    CommonUI* ui = pm ? pm->commonUI.Get() : nullptr;
    GameObject* wallet = ui ? ui->_CoinGem.Get() : nullptr;
    return wallet ? wallet->GetComponent<CoinGem>() : nullptr;
}

void CoinGem::Awake() {
    Ref<CoinGem> self = this;
    GameDataHooks::onCoin = [self] {
        if (CoinGem* w = self.Get()) w->SetCoin();
    };
    GameDataHooks::onGem = [self] {
        if (CoinGem* w = self.Get()) w->SetGem();
    };
    SetCoin();
    SetGem();
    // Hidden until a screen that shows balances shows it (the home screen, the shop): the run
    // starts on the splash, where a wallet would hang alone over an emptied screen.
    Hide();
}

void CoinGem::OnDestroy() {
    GameDataHooks::onCoin = nullptr;
    GameDataHooks::onGem = nullptr;
}

void CoinGem::Hide() {
    gameObject->SetActive(false);
}

void CoinGem::Show() {
    gameObject->SetActive(true);
}

void CoinGem::SetCoin() {
    if (Text* t = textCoin.Get()) t->text = Utility::ChangeThousandsSeparator(GameData::Coin());
}

void CoinGem::SetGem() {
    if (Text* t = textGem.Get()) t->text = Utility::ChangeThousandsSeparator(GameData::Gem());
}

void CoinGem::SetCoin(int value) {
    StartCoroutine(CountCo(textCoin, &GameData::Coin, value));
}

void CoinGem::SetGem(int value) {
    StartCoroutine(CountCo(textGem, &GameData::Gem, value));
}

Routine CoinGem::CountCo(Ref<Text> label, int (*stored)(), int value) {
    // The balance was raised before the count-up starts; it climbs back to it from below. Worked
    // in 64 bits so a balance near the top of the range cannot wrap on the way.
    int end = stored();
    long long start = static_cast<long long>(end) - value;
    // Each count-up has its own figure, so two of them may overlap; the tween keeps it alive.
    auto n = std::make_shared<int>(static_cast<int>(std::max<long long>(start, INT32_MIN)));
    Tweens::Int(this, n.get(), *n, end, 0.5f).SetEase(Ease::Linear).OnComplete([n] {});
    for (float t = 0.5f; t > 0; t -= Time::deltaTime()) {
        if (Text* l = label.Get()) l->text = Utility::ChangeThousandsSeparator(*n);
        co_await NextFrame();
    }
    if (Text* l = label.Get()) l->text = Utility::ChangeThousandsSeparator(stored());
}

void CoinGem::SetSmallSize() {
    if (CanvasGroup* group = gameObject->GetComponent<CanvasGroup>()) {
        Tweens::Kill(group);
        UiTweens::Fade(group, 0.5f, 0.25f).SetEase(Ease::OutCubic);
    }
    Tweens::Kill(gameObject);
    Tweens::Scale(gameObject, 0.9f, 0.25f).SetEase(Ease::OutCubic);
}

void CoinGem::SetDimmed(bool dimmed) {
    if (CanvasGroup* group = gameObject->GetComponent<CanvasGroup>()) {
        Tweens::Kill(group);
        UiTweens::Fade(group, dimmed ? 0.25f : 1.f, 0.2f).SetEase(Ease::OutSine);
    }
}

void CoinGem::SetLargeSize() {
    if (CanvasGroup* group = gameObject->GetComponent<CanvasGroup>()) {
        Tweens::Kill(group);
        UiTweens::Fade(group, 1, 0.25f).SetEase(Ease::OutCubic);
    }
    Tweens::Kill(gameObject);
    Tweens::Scale(gameObject, 1, 0.2f).SetEase(Ease::InOutCubic);
}
