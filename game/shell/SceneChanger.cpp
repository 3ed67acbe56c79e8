// SceneChanger: a plain load of the home menu, and quitting.
#include "game/shell/SceneChanger.hpp"

#include "engine/core/runtime.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

void SceneChanger::changeScene() {
    loadScene(runtime(), SceneId::HomeMenu);
}

void SceneChanger::QuitApplication() {
    runtime().quit();
}

} // namespace game
