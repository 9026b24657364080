#pragma once
// Base of everything drawn in the world. Renderers register while their object is active and are
// drawn by sorting order, lowest first, then in the order they were enabled.
#include <cstddef>
#include <vector>

#include "Component.h"
#include "Math.h"

namespace engine {

class RenderContext;

class Renderer : public Component {
public:
    int sortingOrder = 0;
    bool enabled = true;

    virtual void Draw(RenderContext& context) = 0;
    void OnEnable() override;
    void OnDisable() override;

    // Every registered renderer in drawing order. The renderers are kept in buckets by sorting
    // order, each in the order they were enabled, so this costs one pass; only a renderer whose
    // sortingOrder changed since the last call is moved. Valid until the next enable, disable
    // or call.
    static const std::vector<Renderer*>& InOrder();

private:
    long enableSerial = 0;
    int bucketOrder = 0;  // the sorting order of the bucket it sits in
    size_t slot = 0;      // its place there
    friend class RendererBuckets;
};

}  // namespace engine
