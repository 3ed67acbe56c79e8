// InterstitialPacing: the first race, the option and the gap, in that order.
#include "game/ads/interstitial_pacing.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/interstitial_option.hpp"
#include "game/shared/profile_keys.hpp"

namespace game::ads {

InterstitialPacing& InterstitialPacing::of(engine::Runtime& runtime) {
    return runtime.keptScene().system<InterstitialPacing>();
}

bool InterstitialPacing::allow(engine::Runtime& runtime) {
    engine::Profile* profile = runtime.service<engine::Profile>();
    // The first race counts as had even with interstitials off, so that switching them on later does not
    // make the next race a first one.
    const std::uint64_t scene = runtime.sceneSwitches();
    if (profile && profile->getInt(keys::firstRaceOver) != 1) {
        profile->setInt(keys::firstRaceOver, 1);
        firstRaceThisRun = true;
        firstRaceScene = scene;
    }
    if (!interstitialsOn(profile)) {
        runtime.log().info("ads: interstitials are switched off in the settings");
        return false;
    }
    if (firstRaceThisRun && firstRaceScene == scene) {
        runtime.log().info("ads: no interstitial after the player's first race");
        return false;
    }
    const double now = runtime.time().unscaledTime;
    if (shownOnce && now - lastShown < minimumGapSeconds) {
        runtime.log().info("ads: no interstitial within 180 s of the last one");
        return false;
    }
    shownOnce = true;
    lastShown = now;
    return true;
}

} // namespace game::ads
