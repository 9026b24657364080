#pragma once
// Shorthand for laying out screens in scene builders: canvases, rect nodes, images, texts and
// buttons with their anchors, positions and sizes in canvas units (1080 x 1920 reference).
#include <functional>
#include <string>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace UiBuild {

struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};  // where on the parent (0,0 bottom left, 1,1 top right)
    engine::Vector2 position;            // offset from the anchor, y up
    engine::Vector2 size{100, 100};
};

// A full-screen canvas root.
engine::GameObject* MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
// A rect node under `parent` at `place`; `stretch` fills the parent instead.
engine::GameObject* Node(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                         Place place);
engine::GameObject* Stretch(engine::Scene& scene, engine::GameObject* parent,
                            const std::string& name, float inset = 0);
engine::ui::Image* AddImage(engine::GameObject* go, const engine::Sprite* sprite,
                            engine::Color color, bool sliced = false);
engine::Text* AddText(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                      const std::string& text, float fontSize, engine::Color color, Place place,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Gives a button on a node its rounded look, an optional icon and label, and its click handler.
void DressButton(engine::Scene& scene, engine::Button* button, Place place, engine::Color color,
                 const std::string& icon, const std::string& label, std::function<void()> onClick);
// The scene's camera, looking at the origin from in front, over `background`.
engine::GameObject* MakeCamera(engine::Scene& scene, engine::Color background);
// A picture that keeps its shape and lets the pointer through.
engine::ui::Image* AddPicture(engine::Scene& scene, engine::GameObject* parent,
                              const std::string& name, const engine::Sprite* sprite, Place place,
                              engine::Color color = {1, 1, 1, 1});
// A bar the player only looks at: a rounded track with a fill `inset` inside it.
engine::Slider* AddBar(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                       Place place, engine::Color track, engine::Color fill, float inset);
// A rounded button with an optional icon and label; clicks call `onClick`.
engine::Button* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          Place place, engine::Color color, const std::string& icon,
                          const std::string& label, std::function<void()> onClick);

}  // namespace UiBuild
