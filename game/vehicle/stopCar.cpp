// stopCar: finding the player's car and zeroing its body's velocity.
#include "game/vehicle/stopCar.hpp"

#include <glm/glm.hpp>

#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/car_driver.hpp"

namespace game {

// A press looks the car up afresh and zeroes its velocity once, leaving the driver switched on.
void stopCar::pointerDown(const engine::UiPointerEvent&) {
    stop();
}

void stopCar::stop() {
    // Cleared first, so a press that finds no enabled player driver does nothing instead of
    // reusing the car of an earlier press.
    ds = nullptr;
    for (CarDriver* driver : scene().findObjectsOfType<CarDriver>())
        if (driver->driverKind() == DriverKind::Player && driver->enabled()) {
            ds = driver->object().getComponent<Drive>();
            break;
        }
    if (ds && ds->rb) ds->rb->setVelocity(glm::vec3(0.0f));
}

} // namespace game
