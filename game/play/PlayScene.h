#pragma once
// The play scene "3_Play": what a scene editor would have saved, laid out by code.
namespace engine {
class Scene;
}

namespace PlayScene {
void Build(engine::Scene& scene);
// Registers "3_Play" with the scene manager.
void Register();
// The field plays itself when this is set (the --autoplay flag) as an engine is set up.
extern bool autoplay;
}  // namespace PlayScene
