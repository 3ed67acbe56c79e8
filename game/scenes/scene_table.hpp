// The game's fixed scene list: every index and name, and the builder behind each.
#pragma once

namespace engine {
class SceneList;
}

namespace game {

void registerScenes(engine::SceneList& list);

} // namespace game
