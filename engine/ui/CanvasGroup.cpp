/*
 * Answers whether an object may take input by walking from it up through its parents, stopping at
 * the first living group that forbids it. Groups being destroyed no longer count.
 */
#include "ui/CanvasGroup.h"

#include "core/GameObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->transform.parent())
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->IsAlive() && !g->interactable)
                return false;
    return true;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
