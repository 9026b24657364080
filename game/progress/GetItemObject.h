#pragma once
// One currency's fly-in: a swarm of pooled icons bursts out around a point and flies into the
// wallet's icon, and 0.8 s after the start the wallet counts up. It sits on the fly-in object of
// the shared UI next to GetItem, and its icons fly over the screen on that object.
#include "core/Component.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "core/Template.h"
#include "progress/ItemGetType.h"

class GetItemObject : public engine::Component {
public:
    // The icons in a swarm for a reward of `value`: more for a larger reward, 3 to 20.
    static int IconCount(int value);

    // The pool of 20 icons is made here in the home scene; elsewhere on first use.
    void Start() override;
    // Makes the pool of 20 icons if the scene has none yet.
    void MakePool();
    // Starts one swarm from `f` (canvas units, origin top left, y down) for a reward of `value`.
    void GetItem(int value, engine::Vector2 f);
    void Fields(engine::FieldVisitor& v) override;

    engine::Vector2 first;
    engine::Vector2 last;
    int count = 0;
    const engine::Template* pItem = nullptr;
    ItemGetType itemGetType = ItemGetType::Coin;

    // How far the burst spreads before the icons fly home, in canvas units.
    static constexpr float kBurstRadius = 135;

private:
    engine::Routine IconCo();
};
