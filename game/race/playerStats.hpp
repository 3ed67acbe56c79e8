// playerStats: one car's entry in the race ranking (name, progress key, time of its last checkpoint).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace game {

struct playerStats {
    std::string name;
    std::int32_t position = 0; // lap * 1000 + checkPoint
    float time = 0.0f;         // game clock when the last checkpoint was passed

    playerStats() = default;
    playerStats(std::string name, std::int32_t position, float time)
        : name(std::move(name)), position(position), time(time) {}
};

} // namespace game
