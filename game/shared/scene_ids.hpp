// The game's fixed scene list: each scene's index and name, written once for every loader and test.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {
class Runtime;
}

namespace game {

// The index is the scene's place in the list, which buttons and remote loads name.
enum class SceneId : int {
    Splash1 = 0,
    Splash2 = 1,
    Garage = 2,
    HomeMenu = 3,
    SinglePlayerTrack = 4,
    TrackSelCustom = 5,
    SinglePlayerCar = 6,
    PlayWithFriends = 7,
    MultiplayerGame = 8,
    SingleGame = 9,
    CheckPointTrack = 10,
    LowPolyCity = 11,
    CheckPointMode = 12,
};

// The list runs from the first splash to the career level, without gaps.
inline constexpr std::size_t sceneListSize = static_cast<std::size_t>(SceneId::CheckPointMode) + 1;

constexpr int sceneIndex(SceneId id) {
    return static_cast<int>(id);
}

// The scene's name, as code compares it with the loaded scene ("SingleGame", "CheckPointMode", ...).
std::string_view sceneName(SceneId id);

// True when the active scene is this one, judged by name as the engine's loaded-scene test does.
bool isSceneLoaded(const engine::Runtime& runtime, SceneId id);

// A plain load at the end of the frame; false (and a log line) when the scene is not built into the list.
bool loadScene(engine::Runtime& runtime, SceneId id);

} // namespace game
