// The game's fixed scene list. Scenes join it as they are built.
#include "game/scenes/scene_table.hpp"

#include "engine/core/scene_list.hpp"
#include "game/scenes/boot_scene.hpp"
#include "game/scenes/low_poly_city.hpp"
#include "game/scenes/single_game.hpp"
#include "game/scenes/single_player_track.hpp"

namespace game {

void registerScenes(engine::SceneList& list) {
    list.add(0, "Splash1", buildBootScene);
    list.add(kSinglePlayerTrackIndex, "SinglePlayerTrack", buildSinglePlayerTrackScene);
    list.add(kSingleGameIndex, "SingleGame", buildSingleGameScene);
    list.add(kLowPolyCityIndex, "LowPolyCity", buildLowPolyCityScene);
}

} // namespace game
