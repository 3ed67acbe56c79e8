// FreeDriveRules: racing from the first frame, no lap limit, and the flags restored afterwards.
#include "game/scenes/low_poly_city_rules.hpp"

#include "game/career/CheckPointMonitor.hpp"
#include "game/race/raceMonitor.hpp"

namespace game {

void FreeDriveRules::awake() {
    raceRacing = raceMonitor::racing;
    raceLaps = raceMonitor::totallaps;
    careerRacing = CheckPointMonitor::racing;
    careerLaps = CheckPointMonitor::totallaps;
    saved = true;
    raceMonitor::racing = true;
    raceMonitor::totallaps = endlessLaps;
    CheckPointMonitor::racing = true;
    CheckPointMonitor::totallaps = endlessLaps;
}

void FreeDriveRules::onDestroy() {
    if (!saved) return;
    raceMonitor::racing = raceRacing;
    raceMonitor::totallaps = raceLaps;
    CheckPointMonitor::racing = careerRacing;
    CheckPointMonitor::totallaps = careerLaps;
}

} // namespace game
