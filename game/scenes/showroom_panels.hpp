// The small panels that open over a car screen: the purchase confirmation, already owned, not enough coins,
// the offer of a video for coins and no video ready, each bound to the showroom's operations.
#pragma once

#include <memory>
#include <vector>

#include "game/scenes/car_catalog.hpp"

namespace engine {
class Button;
class Scene;
} // namespace engine

namespace game {

class BackupAds;
class changeCar;

// Sets the showroom's panel fields. With the second network, the not-ready panel offers to try it. Returns
// the panels' close buttons, innermost first, for Escape.
std::vector<engine::Button*> addShowroomPanels(engine::Scene& scene, changeCar& showroom,
                                               std::shared_ptr<const std::vector<CarModel>> cars,
                                               BackupAds* backup = nullptr);

} // namespace game
