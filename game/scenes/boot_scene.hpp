// Scene 0 until the splash screens exist: it only shows that the loop runs.
#pragma once

namespace engine {
class Scene;
}

namespace game {

void buildBootScene(engine::Scene& scene);

} // namespace game
