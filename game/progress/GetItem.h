#pragma once
// The coin and gem fly-in of the shared UI: the reward is stored at once (the wallet's figure
// jumps to it), then a swarm of icons flies from the paying button into the wallet and hands
// over to the wallet's count-up.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "progress/GetItemObject.h"

class GetItem : public engine::Component {
public:
    // The fly-in of the shared UI, or nullptr when there is none.
    static GetItem* Shared();
    // The centre of `object` in canvas units (origin top left, y down): where a swarm starts.
    static engine::Vector2 CanvasPoint(const engine::GameObject* object);

    // Adds `value` to the stored balance first, so leaving the screen mid-flight loses nothing.
    void GetCoin(int value, engine::Vector2 firstPos);
    void GetGem(int value, engine::Vector2 firstPos);
    // Both swarms make their pools of icons (the home screen asks for them).
    void MakePools();

    engine::Ref<GetItemObject> _itemCoin;
    engine::Ref<GetItemObject> _itemGem;
    // Where the icons fly to: the coin and gem icons of the wallet display.
    engine::Ref<engine::GameObject> posCoin;
    engine::Ref<engine::GameObject> posGem;
};
