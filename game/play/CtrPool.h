/*
 * Declares the component that holds the template pointers Awake hands to the pool manager, and
 * shares it through instance().
 */
#pragma once
// The play scene's templates; makes the field's pools when the scene starts.
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Template.h"

class CtrPool : public engine::Component {
public:
    static CtrPool* instance();

    // The template pointers start null, so they have to be filled in before Awake runs.
    const engine::Template* pBlockGroups = nullptr;
    const engine::Template* pBlockDefault = nullptr;
    const engine::Template* pBlockAddBall = nullptr;
    const engine::Template* pFxBlockHit = nullptr;
    const engine::Template* pFxBlockBoom = nullptr;
    const engine::Template* pFxBallGet = nullptr;
    const engine::Template* pComboEffect = nullptr;
    const engine::Template* pRoket = nullptr;

    void Awake() override;

private:
    // Cache for instance(): while it yields nothing, each call searches the loaded scenes again.
    static engine::Ref<CtrPool> _instance;
};
