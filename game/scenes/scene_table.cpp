// The game's fixed scene list. Scenes join it as they are built.
#include "game/scenes/scene_table.hpp"

#include <string>

#include "engine/core/scene_list.hpp"
#include "game/scenes/boot_scene.hpp"
#include "game/scenes/low_poly_city.hpp"
#include "game/scenes/single_game.hpp"
#include "game/scenes/single_player_track.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

namespace {

void add(engine::SceneList& list, SceneId id, void (*build)(engine::Scene&)) {
    list.add(sceneIndex(id), std::string(sceneName(id)), build);
}

} // namespace

void registerScenes(engine::SceneList& list) {
    add(list, SceneId::Splash1, buildBootScene);
    add(list, SceneId::SinglePlayerTrack, buildSinglePlayerTrackScene);
    add(list, SceneId::SingleGame, buildSingleGameScene);
    add(list, SceneId::LowPolyCity, buildLowPolyCityScene);
}

} // namespace game
