// The game's fixed scene list: every scene index with its name and builder.
#include "game/scenes/scene_table.hpp"

#include <string>

#include "engine/core/scene_list.hpp"
#include "game/scenes/checkpoint_mode.hpp"
#include "game/scenes/checkpoint_track.hpp"
#include "game/scenes/garage.hpp"
#include "game/scenes/home_menu.hpp"
#include "game/scenes/low_poly_city.hpp"
#include "game/scenes/multiplayer_game.hpp"
#include "game/scenes/play_with_friends.hpp"
#include "game/scenes/single_game.hpp"
#include "game/scenes/single_player_car.hpp"
#include "game/scenes/single_player_track.hpp"
#include "game/scenes/splash_scenes.hpp"
#include "game/scenes/track_sel_custom.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

namespace {

// Fills the engine's scene list, one row for each scene id with the function that builds it. The
// index and the name are both worked out from the id here, so a row states only the id and its
// builder.
void add(engine::SceneList& list, SceneId id, void (*build)(engine::Scene&)) {
    // The builder is a bare function pointer, so it can carry no state of its own; what a scene
    // needs must be reached through the scene it is given.
    list.add(sceneIndex(id), std::string(sceneName(id)), build);
}

} // namespace

// Registering stores builders and runs none of them. A new scene needs its id in the shared scene
// ids as well as a row here.
void registerScenes(engine::SceneList& list) {
    add(list, SceneId::Splash1, buildSplash1Scene);
    add(list, SceneId::Splash2, buildSplash2Scene);
    add(list, SceneId::Garage, buildGarageScene);
    add(list, SceneId::HomeMenu, buildHomeMenuScene);
    add(list, SceneId::SinglePlayerTrack, buildSinglePlayerTrackScene);
    add(list, SceneId::TrackSelCustom, buildTrackSelCustomScene);
    add(list, SceneId::SinglePlayerCar, buildSinglePlayerCarScene);
    add(list, SceneId::PlayWithFriends, buildPlayWithFriendsScene);
    add(list, SceneId::MultiplayerGame, buildMultiplayerGameScene);
    add(list, SceneId::SingleGame, buildSingleGameScene);
    add(list, SceneId::CheckPointTrack, buildCheckPointTrackScene);
    add(list, SceneId::LowPolyCity, buildLowPolyCityScene);
    add(list, SceneId::CheckPointMode, buildCheckPointModeScene);
}

} // namespace game
