// The drawing order of world renderers, kept in buckets instead of sorted each frame: after any
// mix of enables, disables, destroys and sorting-order changes it must be the order a full sort
// by (sorting order, enable order) gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Engine.h"
#include "GameObject.h"
#include "Renderer.h"
#include "Template.h"

namespace engine {
namespace {

struct Mark : Renderer {
    void Draw(RenderContext&) override {}
};

TEST(RendererOrder, MatchesAFullSortThroughEnablesDisablesAndOrderChanges) {
    Engine engine;
    std::mt19937 random(7);
    struct Live {
        GameObject* go;
        Mark* mark;
        long enabledAt;  // the step it was last enabled, the tie-break
    };
    std::vector<Live> all;
    long step = 0;
    auto expected = [&] {
        std::vector<const Live*> on;
        for (const Live& l : all)
            if (l.go->activeSelf()) on.push_back(&l);
        std::sort(on.begin(), on.end(), [](const Live* a, const Live* b) {
            if (a->mark->sortingOrder != b->mark->sortingOrder)
                return a->mark->sortingOrder < b->mark->sortingOrder;
            return a->enabledAt < b->enabledAt;
        });
        std::vector<Renderer*> out;
        for (const Live* l : on) out.push_back(l->mark);
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        int action = static_cast<int>(random() % 10);
        ++step;
        if (action < 3 || all.size() < 5) {
            GameObject* go = engine.ActiveScene()->CreateGameObject("R");
            Mark* m = go->AddComponent<Mark>();
            m->sortingOrder = static_cast<int>(random() % 5) - 2;
            // The order is read when it is enabled: set it first, then turn it on again.
            go->SetActive(false);
            go->SetActive(true);
            all.push_back({go, m, step});
        } else {
            Live& l = all[random() % all.size()];
            if (action < 6) {
                l.mark->sortingOrder = static_cast<int>(random() % 7) - 3;
            } else if (action < 9) {
                bool on = !l.go->activeSelf();
                l.go->SetActive(on);
                if (on) l.enabledAt = step;
            } else {
                size_t i = static_cast<size_t>(&l - all.data());
                Destroy(l.go);
                engine.Frame(1.f / 60);  // destruction lands at the end of the frame
                all.erase(all.begin() + static_cast<long>(i));
            }
        }
        // Asked now and then, so that several changes pile up between two frames.
        if (random() % 3 == 0) {
            ASSERT_EQ(Renderer::InOrder(), expected()) << "round " << round;
        }
    }
    ASSERT_EQ(Renderer::InOrder(), expected());
}

}  // namespace
}  // namespace engine
