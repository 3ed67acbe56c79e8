// The player's choice of interstitial videos, stored under "optionInterstitials".
#pragma once

namespace engine {
class Profile;
}

namespace game {

// On without a profile and before any choice, as a fresh install reads it.
bool interstitialsOn(const engine::Profile* profile);
void storeInterstitials(engine::Profile& profile, bool on);

} // namespace game
