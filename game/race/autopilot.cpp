// The autopilot: handing the player's car between the player controller and the computer driver.
#include "game/race/autopilot.hpp"

#include "engine/core/object.hpp"
#include "game/vehicle/car_driver.hpp"

namespace game {

// Hands a car between its computer and player drivers by switching one off and the other on. No
// separate flag exists: autopilotOn reads the state back from the two enabled settings.
void setAutopilot(engine::Object& carRoot, bool on) {
    CarDriver* computer = driverOf(carRoot, DriverKind::Computer);
    CarDriver* player = driverOf(carRoot, DriverKind::Player);
    if (!computer || !player || on == autopilotOn(carRoot)) return;
    CarDriver& taking = on ? *computer : *player;
    (on ? player : computer)->setEnabled(false);
    taking.setEnabled(true);
    taking.takeOverHere();
}

bool autopilotOn(const engine::Object& carRoot) {
    const CarDriver* computer = driverOf(carRoot, DriverKind::Computer);
    const CarDriver* player = driverOf(carRoot, DriverKind::Player);
    // With both drivers enabled this is false, so switching on still disables the player's.
    return computer && computer->enabled() && !(player && player->enabled());
}

} // namespace game
