// What the screens about one car at a time share (the showroom, the quick race's car check): the hall, the
// viewpoint's changeCar, the car's figures, the coin card, the panels, the engine sound and the way home.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scenes/car_catalog.hpp"
#include "game/scenes/showroom_hall.hpp"
#include "game/shell/KeyButtons.hpp"

namespace engine {
class Button;
class Canvas;
class Object;
class Scene;
} // namespace engine

namespace game {

class CarFigures;
class changeCar;

struct CarScreen {
    bool ok = false;
    std::string error; // why the screen was refused: names the file and the field
    std::shared_ptr<const std::vector<CarModel>> cars;
    ShowroomHall hall;
    changeCar* showroom = nullptr;       // on the viewpoint; every car in its row
    engine::Canvas* canvas = nullptr;    // the screen's own layer; Left and Right are left to the screen
    engine::Object* logic = nullptr;     // the screen's loaders and key handlers
    CarFigures* figures = nullptr;       // its object is the card ("AllCarsData")
    engine::Button* home = nullptr;      // "changeScene", top left
    engine::Button* moreCoins = nullptr; // "OpenwatchAd", beside the coin card
    std::vector<engine::Button*> panelClosers; // innermost first, for Escape
};

// The cars of the catalog at `carsPath` (empty: content/cars.json); nothing is built when it is refused.
// The title is the screen's heading. The car on show is changeCar's: the one stored under "playerCar".
CarScreen buildCarScreen(engine::Scene& scene, const std::string& carsPath, const std::string& title);

// The screen's keys: each binding presses the first of its buttons a click could reach; Escape presses the
// innermost open panel's close button, then the way home.
void addKeys(CarScreen& screen, std::vector<KeyButtons::Binding> bindings);

} // namespace game
