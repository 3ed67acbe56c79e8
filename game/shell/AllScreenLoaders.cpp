// AllScreenLoaders: plain loads by the fixed indices, some only from the scene they belong to.
#include "game/shell/AllScreenLoaders.hpp"

#include "engine/core/runtime.hpp"

namespace game {

void AllScreenLoaders::SingleQuit(SceneId) {
    time().timeScale = 1.0f;
    loadScene(runtime(), SceneId::SinglePlayerTrack);
}

void AllScreenLoaders::changeScene() {
    loadScene(runtime(), SceneId::CheckPointTrack);
}

void AllScreenLoaders::TrackSinglePlayer() {
    if (isSceneLoaded(runtime(), SceneId::SinglePlayerCar)) loadScene(runtime(), SceneId::SinglePlayerTrack);
}

void AllScreenLoaders::TrackMultiPlayer() {
    if (isSceneLoaded(runtime(), SceneId::MultiplayerGame)) loadScene(runtime(), SceneId::TrackSelCustom);
}

void AllScreenLoaders::TrackCustomeRoom() {
    if (isSceneLoaded(runtime(), SceneId::PlayWithFriends)) loadScene(runtime(), SceneId::TrackSelCustom);
}

void AllScreenLoaders::gotoHome(SceneId index) {
    loadScene(runtime(), index);
}

} // namespace game
