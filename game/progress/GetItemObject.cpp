#include "progress/GetItemObject.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "frame/Data.h"
#include "frame/SoundList.h"
#include "pool/PoolManager.h"
#include "progress/CoinGem.h"
#include "progress/GetItem.h"
#include "progress/ProgressUi.h"
#include "tween/Tweens.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
constexpr int kPoolSize = 20;

// Canvas units (y down) to an anchored position on the full-screen fly-in object (y up from the
// top left corner).
Vector2 Anchored(Vector2 canvas) {
    return {canvas.x, -canvas.y};
}
}  // namespace

int GetItemObject::IconCount(int value) {
    if (value <= 10) return 3;
    if (value <= 50) return 5;
    if (value <= 100) return 7;
    if (value <= 300) return 9;
    if (value <= 500) return 11;
    if (value <= 1000) return 13;
    return 20;
}

void GetItemObject::Start() {
    Scene* scene = SceneManager::GetActiveScene();
    if (scene && scene->name == Data::scene_home) MakePool();
}

void GetItemObject::MakePool() {
    if (pItem && !PoolManager::FindPool(pItem)) PoolManager::CreatePool(pItem, kPoolSize, false, 0);
}

void GetItemObject::GetItem(int value, Vector2 f) {
    count = IconCount(value);
    first = f;
    ::GetItem* owner = gameObject->GetComponent<::GetItem>();
    bool coin = itemGetType == ItemGetType::Coin;
    if (owner) last = ::GetItem::CanvasPoint(coin ? owner->posCoin.Get() : owner->posGem.Get());
    ProgressUi::Effect(coin ? SoundList::sound_common_sfx_coin : SoundList::sound_common_sfx_gem);
    for (int i = 0; i < count; ++i) StartCoroutine(IconCo());
    // The wallet's count-up starts as the first icons arrive, 0.8 s after the burst; the move
    // changes nothing on screen and only times it.
    Vector3 here = transform().position();
    Tweens::Move(gameObject, here, 0.15f).SetDelay(0.65f).OnComplete([coin, value] {
        CoinGem* wallet = CoinGem::Shared();
        if (!wallet) return;
        if (coin)
            wallet->SetCoin(value);
        else
            wallet->SetGem(value);
    });
}

Routine GetItemObject::IconCo() {
    float t = Random::Range(0.f, 0.15f);
    if (t >= 0.15f) t = 0.f;  // the draw includes its top end; the wait must not
    co_await Wait(t);
    GameObject* icon = PoolManager::Spawn(pItem, {}, 0);
    if (!icon) co_return;
    icon->transform.SetParent(gameObject, false);
    icon->transform.localScale = {1, 1, 1};
    RectTransform* rt = icon->GetComponent<RectTransform>();
    if (!rt) co_return;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = Anchored(first);
    Tweens::Kill(rt);
    float angle = Random::Range(0.f, 2.f * 3.14159265f);
    float reach = kBurstRadius * std::sqrt(Random::value());
    Vector2 burst = first + Vector2{std::cos(angle), std::sin(angle)} * reach;
    UiTweens::AnchorPos(rt, Anchored(burst), 0.2f).SetEase(Ease::OutSine);
    // A scene change may take the pool, and the icon with it, while the icon waits.
    Ref<RectTransform> held = rt;
    co_await Wait(t + 0.15f);
    rt = held.Get();
    if (!rt) co_return;
    UiTweens::AnchorPos(rt, Anchored(last), 0.5f).SetEase(Ease::InCubic);
    PoolManager::Despawn(rt->gameObject, 0.5f);
    co_await Wait(0.25f);
}

void GetItemObject::Fields(FieldVisitor& v) {
    v.Field("count", count);
}
