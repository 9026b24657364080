#pragma once
// Text placed in the world (a number on an object, a count beside one), centred on its object.
#include <string>

#include "Renderer.h"

namespace engine {

class TextMesh : public Renderer {
public:
    std::string text;
    float characterSize = 0.3f;  // letter height in world units at scale 1
    // Widest the text may be, in world units at scale 1; a longer one is drawn smaller to fit.
    // 0 leaves it at its size.
    float maxWidth = 0;
    Color color;

    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override {
        v.Field("text", text);
        v.Field("alpha", color.a);
    }
};

}  // namespace engine
