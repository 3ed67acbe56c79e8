// leaderBoard: the process-wide race ranking that every car's name tag registers with and reports to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/race/playerStats.hpp"

namespace game {

class leaderBoard {
public:
    // Registration number -> entry; the map's key order is the registration order.
    static std::map<std::int32_t, playerStats> lb;
    static std::int32_t carRegistered;

    static void reset();
    static std::int32_t RegisterCar(std::string name);
    // Keeps the registered name; an unknown number changes nothing.
    static void setPosition(std::int32_t rego, std::int32_t lap, std::int32_t checkPoint, float time);
    // "1st", "2nd ", "3rd", "4th", or "unKnown" for fifth place and below and for unknown numbers.
    // The texts are string literals, so a call every frame costs no allocation.
    static std::string_view getPosition(std::int32_t rego);
    // The registered names in ranking order, as a new list.
    static std::vector<std::string> getPlaces();
    // The same into a list the caller keeps, reusing its storage (for the per-frame results rows).
    static void getPlaces(std::vector<std::string>& into);

    // Index of an entry in ranking order (position high first, then earlier time, then registration).
    static std::size_t rankOf(std::int32_t rego, const playerStats& stats);
};

} // namespace game
