// The best time of each career level, kept in the profile under keys of our own.
#pragma once

#include <optional>

namespace engine {
class Profile;
}

namespace game::career {

// Level n's best pass in seconds, or none before its first pass within the limit.
std::optional<float> bestLevelTime(const engine::Profile& profile, int n);

// Keeps `seconds` when it beats the stored best (or none is stored); true when it did.
bool recordLevelTime(engine::Profile& profile, int n, float seconds);

} // namespace game::career
