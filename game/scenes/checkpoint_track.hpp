// Scene 10 "CheckPointTrack": the career's level cards in a row, the viewer with LevelSelection, and the
// buttons; play loads the level, "CheckPointMode", behind the loading screen without a fee.
#pragma once

#include <array>
#include <string>

#include "game/career/career_levels.hpp"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class LevelSelection;
class loadingScript;

struct CheckPointTrackResult {
    bool ok = false;
    std::string error;
    LevelSelection* selection = nullptr;
    loadingScript* loading = nullptr;
    std::array<engine::Object*, career::levelCount> cards{};
    engine::Object* title = nullptr;  // "LevelTitle": the card's number and name
    engine::Object* limit = nullptr;  // "TimeLimit"
    engine::Object* best = nullptr;   // "BestTime"
    engine::Object* state = nullptr;  // "LevelState": locked, open or passed
    engine::Object* backButton = nullptr;
    engine::Object* loadingScreen = nullptr;
};

// Builds the screen from the career ground file (empty: content/career/career_ground.json), which gives
// each card its name and time limit.
CheckPointTrackResult buildCheckPointTrack(engine::Scene& scene, const std::string& groundPath = {});

// The scene-list builder: a broken ground file leaves a screen that says why, with a way home.
void buildCheckPointTrackScene(engine::Scene& scene);

} // namespace game
