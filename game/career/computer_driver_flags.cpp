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
    const bool ended = wasLive && !CheckPointMonitor::racing;
    wasLive = CheckPointMonitor::racing;
    if (computer && ended) {
        // Without a race the computer gives no input and its last throttle would stay on the wheels; the
        // player's controller holds the throttle shut once a run is over.
        if (CarDriver* ai = driverOf(*monitor->pCar, DriverKind::Computer)) ai->setEnabled(false);
        if (CarDriver* pc = driverOf(*monitor->pCar, DriverKind::Player)) pc->setEnabled(true);
        raceMonitor::racing = savedRacing;
        raceMonitor::totallaps = savedLaps;
        lent = false;
        return;
    }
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
