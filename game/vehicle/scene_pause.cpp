// The cars' question to the scene's pause.
#include "game/vehicle/scene_pause.hpp"

namespace game {

bool ScenePause::menuShown(const engine::Scene& scene) {
    const ScenePause* pause = scene.findSystem<ScenePause>();
    return pause && pause->current && pause->current->pauseMenuShown();
}

} // namespace game
