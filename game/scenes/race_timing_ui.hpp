// The race screen's timing: the clock under the checkpoint counter, and every car's time on the result panel.
#pragma once

namespace engine {
class Object;
}

namespace game {

class RaceClock;

// A box "RaceTime" at the top of the screen, the race clock in it.
engine::Object& addRaceTimer(engine::Object& canvas, RaceClock& clock);

// Four rows "Times" inside the result panel, every car in the order it crossed the line with its time (a
// car still racing shows a dash), and under them the player's best time on the track or "NEW BEST".
engine::Object& addFinishTimes(engine::Object& panel, RaceClock& clock);

} // namespace game
