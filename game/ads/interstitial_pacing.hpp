// InterstitialPacing: whether an interstitial may show now: the player's option, never after the first
// race, and at most one every three minutes.
#pragma once

#include <cstdint>

#include "engine/core/scene.hpp"

namespace engine {
class Runtime;
}

namespace game::ads {

// One for the whole run, kept with the objects that outlive scene loads, so that a restart does not
// reset the gap. Both the ad managers and the second network ask it.
class InterstitialPacing : public engine::SceneSystem {
public:
    static constexpr double minimumGapSeconds = 180.0; // unscaled seconds from one interstitial to the next

    static InterstitialPacing& of(engine::Runtime& runtime);

    // True when an interstitial may show now, and then it counts as shown now. Each refusal is a log line.
    bool allow(engine::Runtime& runtime);

private:
    double lastShown = 0.0; // unscaled seconds
    bool shownOnce = false;
    // A level's end asks twice (the finish and the monitor): the scene of the first race asks no more.
    std::uint64_t firstRaceScene = 0;
    bool firstRaceThisRun = false;
};

} // namespace game::ads
