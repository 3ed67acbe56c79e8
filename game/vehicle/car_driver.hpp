// CarDriver: whatever drives a car, as the car and the race see it. The player's controller and the computer
// driver are its two kinds; both move the car only through Drive.Go.
#pragma once

#include "engine/core/component.hpp"

namespace game {

enum class DriverKind { Player, Computer };

// Every car template carries one driver of each kind, switched off; the race set-up switches on the one
// that drives.
class CarDriver : public engine::Component {
public:
    virtual DriverKind driverKind() const = 0;
    // Switched on for a car that is already under way (the autopilot taking over, or handing back): pick up
    // from where the car is rather than from the start of the race.
    virtual void takeOverHere() {}
};

// The car root's driver of that kind, or null.
CarDriver* driverOf(const engine::Object& car, DriverKind kind);

// True when the car's driver of that kind is on and its object active: that driver is the one driving.
bool drivenBy(const engine::Object& car, DriverKind kind);

} // namespace game
