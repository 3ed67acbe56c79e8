// Best level times: read, and written only when beaten.
#include "game/career/level_best_time.hpp"

#include "engine/store/profile.hpp"
#include "game/career/career_levels.hpp"
#include "game/shared/profile_keys.hpp"

namespace game::career {

// An empty result means no time is stored, which a plain getFloat could not tell from a real
// value; hence the hasKey test first.
std::optional<float> bestLevelTime(const engine::Profile& profile, int n) {
    if (!isLevel(n)) return std::nullopt;
    const std::string_view key = keys::levelBestTime[static_cast<std::size_t>(n)];
    if (!profile.hasKey(key)) return std::nullopt;
    return profile.getFloat(key);
}

bool recordLevelTime(engine::Profile& profile, int n, float seconds) {
    // Written as a negated >= so that NaN is refused along with negative times.
    if (!isLevel(n) || !(seconds >= 0.0f)) return false;
    const std::optional<float> best = bestLevelTime(profile, n);
    // An equal time is no improvement: with 30.5 stored, 30.5 returns false and 30.4 is written.
    if (best && *best <= seconds) return false;
    profile.setFloat(keys::levelBestTime[static_cast<std::size_t>(n)], seconds);
    return true;
}

} // namespace game::career
