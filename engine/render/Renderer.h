#pragma once
// Base of everything drawn in the world. Renderers register while their object is active and are
// drawn by sorting order, lowest first, then in the order they were enabled.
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

    static const std::vector<Renderer*>& All();

private:
    long enableSerial = 0;
    friend class RenderModule;
};

}  // namespace engine
