// ComputerDriverFlags: lending the level's racing and laps to the race flags while the computer drives.
#include "game/career/computer_driver_flags.hpp"

#include "engine/core/object.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/vehicle/car_driver.hpp"

namespace game {

void ComputerDriverFlags::awake() {
    savedRacing = raceMonitor::racing;
    savedLaps = raceMonitor::totallaps;
}

void ComputerDriverFlags::update() {
    const bool computer = monitor && monitor->pCar && drivenBy(*monitor->pCar, DriverKind::Computer);
    if (computer) {
        raceMonitor::racing = CheckPointMonitor::racing;
        raceMonitor::totallaps = CheckPointMonitor::totallaps;
        lent = true;
    } else if (lent) {
        raceMonitor::racing = savedRacing;
        raceMonitor::totallaps = savedLaps;
        lent = false;
    }
}

void ComputerDriverFlags::onDestroy() {
    if (!lent) return;
    raceMonitor::racing = savedRacing;
    raceMonitor::totallaps = savedLaps;
}

} // namespace game
