// RoomRace: the race clocks heard from the room, and the finish's waits.
#include "game/race/room_race.hpp"

#include <algorithm>
#include <chrono>

namespace game {

// Keeps two small lists searched from the front, one of race clocks by actor and one of waiting
// cars by address, each holding one entry per key.
float RoomRace::clockOf(int actor) const {
    for (const auto& [a, t] : clocks)
        if (a == actor) return t;
    return -1.0f;
}

void RoomRace::heard(int actor, float raceTime) {
    for (auto& [a, t] : clocks)
        if (a == actor) {
            // A clock never runs backwards: hearing 41.5 after 42.0 leaves 42.0.
            t = std::max(t, raceTime);
            return;
        }
    clocks.emplace_back(actor, raceTime);
}

std::int64_t RoomRace::waitingSince(const engine::Object& car, std::int64_t nowMs) {
    for (const auto& [c, since] : waits)
        if (c == &car) return since;
    waits.emplace_back(&car, nowMs);
    return nowMs;
}

std::int64_t RoomRace::wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace game
