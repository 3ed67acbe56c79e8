// The four placements of the video-ad service, by the names the service knows them by.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace game::ads {

enum class Placement : int {
    Interstitial = 0, // after a race or a level; pays nothing
    Rewarded,         // the showroom's video for coins and the race's claim button
    CareerClaim,      // the career's claim video
    RaceClaim,        // the race scene's own claim video
};

inline constexpr std::size_t placementCount = 4;

// In the order of the enum; the service's placement ids, used exactly as written.
inline constexpr std::array<std::string_view, placementCount> placementNames = {
    "video", "rewardedVideo", "ClaimAd", "ClaimAdSingleGame"};

constexpr std::string_view placementName(Placement p) {
    return placementNames[static_cast<std::size_t>(p)];
}

constexpr std::optional<Placement> placementNamed(std::string_view name) {
    for (std::size_t i = 0; i < placementCount; ++i)
        if (placementNames[i] == name) return static_cast<Placement>(i);
    return std::nullopt;
}

} // namespace game::ads
