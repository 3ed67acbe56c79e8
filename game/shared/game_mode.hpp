// The game mode: what the menu chose, stored under "Multiplayer" and read by most race-time components.
#pragma once

#include <cstdint>

#include "game/shared/profile_int_reader.hpp"
#include "game/shared/profile_keys.hpp"

namespace engine {
class Profile;
class Runtime;
} // namespace engine

namespace game {

// Any other stored number reads as itself and matches none of these.
enum class GameMode : std::int32_t {
    OnlinePrivate = 0, // online race in a private room with friends
    OnlineRandom = 1,  // online race in a random room
    QuickRace = 11,    // quick race against computer cars
    Career = 12,       // career checkpoint level
};

// The stored mode; without a profile, or before any mode was chosen, 0 as a fresh install reads it.
GameMode gameMode(const engine::Profile* profile);
// The same from the runtime's profile service.
GameMode gameMode(const engine::Runtime& runtime);

// The same for a component that asks every frame: the key is looked up again only after the profile changed.
class GameModeReader {
public:
    GameMode get(const engine::Runtime& runtime);

private:
    ProfileIntReader reader{keys::Multiplayer};
};

void storeGameMode(engine::Profile& profile, GameMode mode);

constexpr bool isOnline(GameMode mode) {
    return mode == GameMode::OnlinePrivate || mode == GameMode::OnlineRandom;
}

// A race under a race monitor (online or quick), as against a career level or an unknown mode.
constexpr bool isRaceMode(GameMode mode) {
    return isOnline(mode) || mode == GameMode::QuickRace;
}

} // namespace game
