// ComputerDriverFlags: the computer driver reads only the race's flags; while it drives the player's car in
// a career level, the level's own flags stand in for them, and when the run ends the player gets the car
// back.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class CheckPointMonitor;

// The race flags are shared across scenes, so what this changes is put back when the scene ends.
class ComputerDriverFlags : public engine::Component {
public:
    CheckPointMonitor* monitor = nullptr; // whose player's car and run

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    bool savedRacing = false;
    std::int32_t savedLaps = 1;
    bool lent = false;    // the race flags carry the level's now
    bool wasLive = false; // the level's run was live last frame
};

} // namespace game
