/*
 * A reward goes to the stored balance first and then to the matching GetItemObject, which plays
 * the flight. The balance therefore rises even when that object is absent.
 */
#include "GetItem.h"

#include "CommonUI.h"
#include "GameData.h"
#include "PlayManager.h"
#include "RectTransform.h"

using namespace engine;

GetItem* GetItem::Shared() {
    PlayManager* pm = PlayManager::Instance();
    CommonUI* ui = pm ? pm->commonUI.Get() : nullptr;
    GameObject* go = ui ? ui->_GetItem.Get() : nullptr;
    return go ? go->GetComponent<GetItem>() : nullptr;
}

Vector2 GetItem::CanvasPoint(const GameObject* object) {
    const RectTransform* rt = object ? object->GetComponent<RectTransform>() : nullptr;
    // A null object, or one without a RectTransform, gives a default point.
    if (!rt) return {};
    Rect r = rt->CanvasRect();
    // A rectangle at (100, 40) sized 200 by 60 gives (200, 70).
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

void GetItem::GetCoin(int value, Vector2 firstPos) {
    GameData::AddCoin(value, "reward");
    if (GetItemObject* o = _itemCoin.Get()) o->GetItem(value, firstPos);
}

void GetItem::GetGem(int value, Vector2 firstPos) {
    GameData::AddGem(value, "reward");
    if (GetItemObject* o = _itemGem.Get()) o->GetItem(value, firstPos);
}

void GetItem::MakePools() {
    // Each swarm is optional, so one missing does not stop the other.
    if (GetItemObject* o = _itemCoin.Get()) o->MakePool();
    if (GetItemObject* o = _itemGem.Get()) o->MakePool();
}
