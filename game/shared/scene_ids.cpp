// Scene names by id, and loads and loaded tests by id.
#include "game/shared/scene_ids.hpp"

#include <array>

#include "engine/core/runtime.hpp"

namespace game {

namespace {

// Loads go by index and loaded tests by name, so this table must follow the SceneId values
// position by position: an entry out of place would make isSceneLoaded test for a different scene
// than loadScene loads.
constexpr std::array<std::string_view, sceneListSize> kSceneNames = {
    "Splash1",         "Splash2",         "Garage",          "HomeMenu",        "SinglePlayerTrack",
    "TrackSelCustom",  "SinglePlayerCar", "PlayWithFriends", "MultiplayerGame", "SingleGame",
    "CheckPointTrack", "LowPolyCity",     "CheckPointMode"};

} // namespace

std::string_view sceneName(SceneId id) {
    const int i = sceneIndex(id);
    // An id cast from a number outside the list, such as -1 or 13, gives an empty name instead of
    // reading past the table.
    return i >= 0 && static_cast<std::size_t>(i) < sceneListSize ? kSceneNames[static_cast<std::size_t>(i)]
                                                                 : std::string_view();
}

bool isSceneLoaded(const engine::Runtime& runtime, SceneId id) {
    return runtime.isSceneLoaded(sceneName(id));
}

bool loadScene(engine::Runtime& runtime, SceneId id) {
    return runtime.loadScene(sceneIndex(id));
}

} // namespace game
