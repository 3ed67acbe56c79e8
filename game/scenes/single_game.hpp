// Scene 9 "SingleGame": the quick race, one lap against computer cars on the track stored under "DownTown".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/race_world.hpp"

namespace engine {
class Object;
class Scene;
class Text;
} // namespace engine

namespace game {

class raceMonitor;
class displayLeaderboard;
class RaceClock;
class RacePanels;

struct SingleGameOptions {
    std::string carsPath;            // empty: content/cars.json
    std::string worldPath;           // empty: content/tracks/race_world.json
    int gridSlots = 4;               // the simulator may lay a larger grid
    bool look = true;                // scenery and the sun
    bool screen = true;              // the race screen: HUD, controls, countdown, results, panels
    bool onlyCircuitInForce = false; // see RaceWorldOptions: for the simulator
    CarPartsHook carParts;           // further parts of the cars, after the race's own (the online race's)
};

// What the race screen holds once the player's car is on the grid (made in the first frame's starts).
struct SingleGameScreen {
    engine::Object* canvas = nullptr;
    engine::Object* panel = nullptr; // "Panel": the layer the name tags move to
    std::vector<engine::Object*> countDownItems;
    engine::Object* goBanner = nullptr;
    engine::Object* checkpointCounter = nullptr; // tagged "totalcheckpoint"
    engine::Object* raceTimer = nullptr;
    engine::Object* minimap = nullptr; // on the HUD's canvas, made with the player's car
    engine::Object* results = nullptr; // the four rows
    engine::Object* gameoverPanel = nullptr;
    engine::Object* restartButton = nullptr;
    engine::Object* claimButton = nullptr;
    engine::Object* menuButton = nullptr;
    engine::Object* notReadyPanel = nullptr;
    engine::Object* pauseButton = nullptr;
    engine::Object* pauseMenu = nullptr;
    engine::Object* controlPanel = nullptr;   // the scheme chooser
    engine::Object* drivingButtons = nullptr; // the touch buttons' group
    RacePanels* panels = nullptr;
};

struct SingleGameResult {
    bool ok = false;
    std::string error; // why the scene was refused: names the file and the field
    raceMonitor* monitor = nullptr;
    displayLeaderboard* board = nullptr;
    RaceClock* clock = nullptr;
    RaceWorld world;
    std::shared_ptr<const std::vector<CarModel>> cars; // the templates' cars, showroom order
    std::shared_ptr<SingleGameScreen> screen;          // filled when the race screen is made; null without it
};

// Builds the race scene: camera, race world, monitor with its car templates, results rows and, with
// `screen`, the race screen. The monitor places the cars when the first frame starts it.
SingleGameResult buildSingleGame(engine::Scene& scene, const SingleGameOptions& options = {});

// The scene-list builder: a refused scene says why and offers the way home.
void buildSingleGameScene(engine::Scene& scene);

} // namespace game
