// CarFigures: the showroom's card about the car on show: its name, whether it is the player's, and its top
// speed, pulling power and mass as bars against the whole row.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/scenes/car_catalog.hpp"

namespace engine {
class Object;
class Slider;
class Text;
} // namespace engine

namespace game {

class changeCar;

class CarFigures : public engine::Component {
public:
    static constexpr std::size_t kFigures = 3; // top speed, acceleration, mass

    const changeCar* showroom = nullptr; // whose car on show is described
    std::shared_ptr<const std::vector<CarModel>> cars;
    engine::Text* nameText = nullptr;
    engine::Text* statusText = nullptr; // "YOUR CAR", "OWNED" or the price
    engine::Text* countText = nullptr;  // "3 / 19"
    std::array<engine::Text*, kFigures> values{};
    std::array<engine::Slider*, kFigures> bars{};

    void start() override;
    // Texts change only when the car on show, or its standing with the player, changed.
    void update() override;

private:
    void describe(int car, int standing);
    std::array<float, kFigures> lowest{};
    std::array<float, kFigures> highest{};
    int shownCar = -1;
    int shownStanding = -1;
};

// The card itself (the showroom's "AllCarsData"), filled by a CarFigures on it.
CarFigures& addCarFigures(engine::Object& parent, const engine::UiPlacement& at, const changeCar& showroom,
                          std::shared_ptr<const std::vector<CarModel>> cars);

} // namespace game
