// Scene 2 "Garage": the showroom with the first run; ready leads to the home menu.
#pragma once

#include <string>

#include "game/scenes/car_screen.hpp"

namespace engine {
class Scene;
}

namespace game {

class getBonus;

struct GarageScreen {
    CarScreen stage; // its ok and error say whether the screen was built
    getBonus* firstRun = nullptr;
};

GarageScreen buildGarage(engine::Scene& scene, const std::string& carsPath = {});
void buildGarageScene(engine::Scene& scene);

} // namespace game
