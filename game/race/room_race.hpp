// RoomRace: what the race monitor keeps of an online room's race: the scene view its remote calls reach,
// how often it sends, every player's race clock as last heard, and the finish's waits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Object;
namespace net {
class NetworkView;
}
} // namespace engine

namespace game {

class RoomRace {
public:
    engine::net::NetworkView* view = nullptr;
    bool begun = false;             // the start ran here: the computer cars are on the grid
    int sentTrack = -1;             // the track index the master last sent
    std::int64_t nextTrackMs = 0;   // wall clock ms of the next "SelectTrack" due
    std::int64_t nextClockMs = 0;   // wall clock ms of the next "RaceClock" due
    std::vector<engine::Object*> scratch; // reused by the per-frame searches

    // The newest race time heard from an actor (its cars have been seen that far), -1 if none yet.
    float clockOf(int actor) const;
    void heard(int actor, float raceTime);
    // Wall clock ms at which the car's finish first waited for the others; starts the wait on first ask.
    std::int64_t waitingSince(const engine::Object& car, std::int64_t nowMs);

    static std::int64_t wallMs();

private:
    std::vector<std::pair<int, float>> clocks;
    std::vector<std::pair<const engine::Object*, std::int64_t>> waits;
};

} // namespace game
