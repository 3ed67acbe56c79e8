// Coin rewards: the transaction around the balance, and the career claim's amount.
#include "game/ads/coin_rewards.hpp"

#include "engine/store/profile.hpp"
#include "game/career/career_levels.hpp"
#include "game/shared/profile_keys.hpp"

namespace game::ads {

void payCoins(engine::Profile& profile, std::int32_t amount) {
    engine::Profile::Transaction payment(profile);
    profile.setInt(keys::coins, profile.getInt(keys::coins) + amount);
    payment.commit();
}

std::int32_t careerClaimAmount(const engine::Profile& profile) {
    const int n = profile.getInt(keys::OpenLevel);
    if (!career::isLevel(n) || profile.getInt(keys::levelPassed[static_cast<std::size_t>(n)]) != 1) return 0;
    return career::reward(n);
}

} // namespace game::ads
