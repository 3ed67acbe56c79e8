// The career level's screen: clock, distance and counter, countdown, start banners, pass and fail panels,
// the not-ready panel, the pause, and (once the car is placed) the driving controls and the race HUD.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/career/career_levels.hpp"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class CheckPointMonitor;
struct CareerGroundFile;

struct CheckPointModeScreen {
    engine::Object* canvas = nullptr;
    engine::Object* timeText = nullptr;     // "TimeText"
    engine::Object* distanceText = nullptr; // "DistanceText"
    engine::Object* counter = nullptr;      // tagged "totalcheckpoint"
    engine::Object* arrow = nullptr;        // "NextArrow": towards the next checkpoint
    engine::Object* beacon = nullptr;       // over the next checkpoint, in the world
    std::vector<engine::Object*> countDownItems;
    std::array<engine::Object*, career::levelCount> banners{};    // "StartPanelsAnimLevel<N>"
    std::array<engine::Object*, career::levelCount> passPanels{}; // "Level<N>PassPanel"
    engine::Object* failPanel = nullptr;                          // "LevelFailedPanel"
    engine::Object* notReadyPanel = nullptr;
    engine::Object* pauseButton = nullptr; // "PauseCheckRace"
    engine::Object* pauseMenu = nullptr;
};

// Builds the screen and hands the monitor its panels, banners and countdown; the controls and HUD follow
// in the first frame, once the monitor has placed the player's car.
std::shared_ptr<CheckPointModeScreen> addCheckPointModeScreen(engine::Scene& scene, CheckPointMonitor& monitor,
                                                              const CareerGroundFile& ground);

} // namespace game
