// Scene 6 "SinglePlayerCar": the quick race's car check: the stored car, select when it is owned, buy when
// not; select leads to the track selection.
#pragma once

#include <string>

#include "game/scenes/car_screen.hpp"

namespace engine {
class Scene;
}

namespace game {

class checkScriptForMulti;

struct SinglePlayerCarScreen {
    CarScreen stage; // its ok and error say whether the screen was built
    checkScriptForMulti* check = nullptr;
};

SinglePlayerCarScreen buildSinglePlayerCar(engine::Scene& scene, const std::string& carsPath = {});
void buildSinglePlayerCarScene(engine::Scene& scene);

} // namespace game
