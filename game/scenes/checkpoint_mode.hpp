// Scene 12 "CheckPointMode": a career level: the ground with its ten level groups, the career monitor with
// the car templates, and the level's screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scenes/car_catalog.hpp"
#include "game/scenes/career_ground.hpp"

namespace engine {
class Scene;
}

namespace game {

class CheckPointMonitor;
class CareerGuide;
struct CheckPointModeScreen;

struct CheckPointModeOptions {
    std::string carsPath;   // empty: content/cars.json
    std::string groundPath; // empty: content/career/career_ground.json
    bool look = true;       // scenery and the sun
    bool screen = true;     // clock, controls, countdown, banners, panels
};

struct CheckPointModeResult {
    bool ok = false;
    std::string error; // why the scene was refused: names the file and the field
    CheckPointMonitor* monitor = nullptr;
    CareerGround ground;
    std::shared_ptr<const std::vector<CarModel>> cars;  // the templates' cars, showroom order
    std::shared_ptr<CheckPointModeScreen> screen;       // null without the screen
    CareerGuide* guide = nullptr;
};

// Builds the level scene. The monitor places the car of "playerCar" for the level in "OpenLevel" when the
// first frame starts it.
CheckPointModeResult buildCheckPointMode(engine::Scene& scene, const CheckPointModeOptions& options = {});

// The scene-list builder: a refused scene says why and offers the way home.
void buildCheckPointModeScene(engine::Scene& scene);

} // namespace game
