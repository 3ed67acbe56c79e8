// Scene 11 "LowPolyCity": free drive of the player's chosen car on a small town ground.
#pragma once

#include <string>

#include "game/scenes/car_template.hpp"
#include "game/scenes/driving_controls.hpp"

namespace engine {
class Scene;
}

namespace game {

class raceMonitor;
class CheckPointMonitor;

struct LowPolyCityOptions {
    std::string carsPath;   // empty: content/cars.json
    std::string layoutPath; // empty: content/low_poly_city.json
    bool scenery = true;    // the town's look (buildings, trees, markings)
    bool hud = true;        // camera, speedometer and camera buttons
};

struct LowPolyCityResult {
    bool ok = false;
    std::string error; // why the scene was refused: names the file, the car and the field
    CarParts car;      // the player's car
    int carIndex = 0;
    raceMonitor* monitor = nullptr;
    CheckPointMonitor* careerMonitor = nullptr;
    DrivingControls controls;
    engine::Object* checkpoints = nullptr; // parent of the numbered checkpoint triggers
    engine::Object* brakeZone = nullptr;
    engine::Object* ramp = nullptr;
};

// Builds the town; on a broken car catalog or layout it adds nothing and says why.
LowPolyCityResult buildLowPolyCity(engine::Scene& scene, const LowPolyCityOptions& options = {});

// The scene-list builder: a refused scene logs the reason and shows it with a way home instead of a car.
void buildLowPolyCityScene(engine::Scene& scene);
LowPolyCityResult buildLowPolyCityOrRefuse(engine::Scene& scene, const LowPolyCityOptions& options);

} // namespace game
