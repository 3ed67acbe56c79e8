// The race flags that outlive scenes: one set for races (raceMonitor's racing and totallaps) and one for
// career levels (CheckPointMonitor's). They live below every subsystem, so a car's overlay reads them too.
#pragma once

#include <cstdint>

namespace game {

struct RaceFlags {
    bool racing = false;        // from the end of the countdown until the finish or a fail
    std::int32_t totallaps = 1; // a car has finished when its lap reaches totallaps + 1
};

inline RaceFlags raceFlags;
inline RaceFlags careerFlags;

} // namespace game
