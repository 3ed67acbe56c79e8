// The "SinglePlayerTrack" scene: the quick race's track selection; play opens the race, "SingleGame".
#pragma once

#include <array>
#include <string>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class trackSelection;
class loadingScript;

struct SinglePlayerTrackResult {
    bool ok = false;
    std::string error;
    trackSelection* selection = nullptr;
    loadingScript* loading = nullptr;        // the play button's fee and load
    std::array<engine::Object*, 3> tracks{}; // the track models the camera stands in front of
    engine::Object* title = nullptr;         // the current track's name
    engine::Object* bestTime = nullptr;      // the player's best time there
    engine::Object* prevButton = nullptr;
    engine::Object* nextButton = nullptr;
    engine::Object* selectButton = nullptr;
    engine::Object* playButton = nullptr;
    engine::Object* loadingScreen = nullptr;
    engine::Object* backButton = nullptr;
};

// Builds the screen from the race world file (empty: content/tracks/race_world.json).
SinglePlayerTrackResult buildSinglePlayerTrack(engine::Scene& scene, const std::string& worldPath = {});

// The scene-list builder: a broken world file leaves a screen that says why, with a way home.
void buildSinglePlayerTrackScene(engine::Scene& scene);

} // namespace game
