// ApplyBrakes: hard braking of the player's car inside the zone, released when it leaves.
#include "game/vehicle/ApplyBrakes.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/race_view.hpp"

namespace game {

namespace {
bool isPlayerCar(const engine::Contact& contact) {
    return contact.other && contact.other->tag == "playercar";
}
} // namespace

void ApplyBrakes::update() {
    // Null without a race monitor or a player car; both trigger handlers then do nothing.
    const RaceView* race = scene().findObjectOfType<RaceView>(); // the race monitor
    ds = race && race->pCar ? race->pCar->getComponent<Drive>() : nullptr;
}

float ApplyBrakes::steerAxis() const {
    const engine::Input* input = runtime().service<engine::Input>();
    return input ? input->getAxisRaw("Horizontal") : 0.0f;
}

void ApplyBrakes::onTriggerStay(const engine::Contact& contact) {
    // The measure is body speed times gearLength: at the default of 3, braking begins near 16.7
    // m/s.
    if (!ds || !isPlayerCar(contact) || ds->currentSpeed() < brakeSpeed) return;
    brakeLine.info(log(), "Triggerd", "Triggerd", time().time);
    // Go does not clamp the brake: 20 x the default 500 gives 10000 torque per rear wheel. It also
    // overwrites the steering angle, hence the axis.
    ds->Go(0.0f, steerAxis(), 20.0f);
}

void ApplyBrakes::onTriggerExit(const engine::Contact& contact) {
    if (!ds || !isPlayerCar(contact)) return;
    // Clears the brake torque the wheels would otherwise keep, and puts out the brake lights.
    ds->Go(0.0f, steerAxis(), 0.0f);
}

} // namespace game
