// Finding a car's driver by kind among the root's components.
#include "game/vehicle/car_driver.hpp"

#include "engine/core/object.hpp"

namespace game {

CarDriver* driverOf(const engine::Object& car, DriverKind kind) {
    for (const auto& c : car.components())
        if (auto* driver = dynamic_cast<CarDriver*>(c.get()); driver && driver->driverKind() == kind)
            return driver;
    return nullptr;
}

bool drivenBy(const engine::Object& car, DriverKind kind) {
    const CarDriver* driver = driverOf(car, kind);
    return driver && driver->isActiveAndEnabled();
}

} // namespace game
