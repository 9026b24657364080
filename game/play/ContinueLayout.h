#pragma once
// The layout of the continue popup in the play HUD: what a scene editor would have saved.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class PopupContinue;

namespace ContinueLayout {
// Builds the popup, inactive, under the HUD's `canvas`.
PopupContinue* Build(engine::Scene& scene, engine::GameObject* canvas);
// Sizes the box to what it offers: without the continue button it closes up over its band, so
// the decline button sits under the score with no empty gap.
void Fit(PopupContinue& popup);
}  // namespace ContinueLayout
