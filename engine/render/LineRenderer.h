#pragma once
// A thick line through world points, its colour and alpha running along a two-key gradient.
#include <vector>

#include "render/Renderer.h"

namespace engine {

// A colour gradient with alpha keys, as a line renderer keeps it. Only the keys at the two ends
// shape the drawn line.
struct GradientKey {
    float value;  // alpha (alpha keys) or unused (colour keys)
    float time;
};
struct Gradient {
    std::vector<Color> colorKeys{{1, 1, 1, 1}, {1, 1, 1, 1}};
    std::vector<GradientKey> alphaKeys{{1, 0}, {1, 1}};
    Color Evaluate(float t) const;
};

class LineRenderer : public Renderer {
public:
    float width = 0.08f;
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector2 p);
    Vector2 GetPosition(int index) const;

    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override {
        v.Count("positionCount", positions.size());
        v.Field("enabled", enabled);
    }

private:
    std::vector<Vector2> positions;
    std::vector<Vector2> scratch;
};

}  // namespace engine
