// FreeDriveRules: the free-drive town has no countdown and no finish line; it lifts both while the scene
// runs.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

// The race flags are shared across scenes, so what this scene changes is put back when it ends: a race
// loaded afterwards starts from the values it would have had.
class FreeDriveRules : public engine::Component {
public:
    // Laps a free drive can never reach, so a lap round the ring never counts as a finish.
    static constexpr std::int32_t endlessLaps = 1000000;

    void awake() override;
    void onDestroy() override;

private:
    bool raceRacing = false;
    std::int32_t raceLaps = 1;
    bool careerRacing = false;
    std::int32_t careerLaps = 1;
    bool saved = false;
};

} // namespace game
