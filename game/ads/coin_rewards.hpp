// The coins the videos pay, and the one way they reach the balance.
#pragma once

#include <cstdint>

namespace engine {
class Profile;
}

namespace game::ads {

// A rewarded video, the race's claim video and the second network's rewarded ad.
inline constexpr std::int32_t videoReward = 5000;

// Reads the balance, adds, writes it back: one atomic profile write.
void payCoins(engine::Profile& profile, std::int32_t amount);

// The career claim: the pass reward of the level just played ("OpenLevel") once that level is passed, and
// 0 before, so the amount rises with the level.
std::int32_t careerClaimAmount(const engine::Profile& profile);

} // namespace game::ads
