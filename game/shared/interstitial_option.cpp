// The interstitial option: read and stored under its key of our own.
#include "game/shared/interstitial_option.hpp"

#include "engine/store/profile.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

bool interstitialsOn(const engine::Profile* profile) {
    return !profile || !profile->hasKey(keys::optionInterstitials) ||
           profile->getInt(keys::optionInterstitials) != 0;
}

void storeInterstitials(engine::Profile& profile, bool on) {
    profile.setInt(keys::optionInterstitials, on ? 1 : 0);
}

} // namespace game
