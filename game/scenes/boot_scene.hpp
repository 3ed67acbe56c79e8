// Scene 0 until the splash screens and the home menu exist: a start screen leading to what is playable.
#pragma once

namespace engine {
class Scene;
}

namespace game {

void buildBootScene(engine::Scene& scene);

} // namespace game
