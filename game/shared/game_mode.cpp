// Reading and writing the game mode and the control scheme under their profile keys.
#include "game/shared/game_mode.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

// Both settings live in the profile as plain integers, cast to their enum on reading and back on
// writing without a range check. A null profile gives 0, which means OnlinePrivate for the mode
// and Arrows for the scheme.
GameMode gameMode(const engine::Profile* profile) {
    return static_cast<GameMode>(profile ? profile->getInt(keys::Multiplayer) : 0);
}

GameMode gameMode(const engine::Runtime& runtime) {
    return gameMode(runtime.service<engine::Profile>());
}

// The cached value and revision sit in this object's reader, so a caller gains only by keeping one
// GameModeReader across frames.
GameMode GameModeReader::get(const engine::Runtime& runtime) {
    return static_cast<GameMode>(reader.get(runtime.service<engine::Profile>()));
}

void storeGameMode(engine::Profile& profile, GameMode mode) {
    profile.setInt(keys::Multiplayer, static_cast<int>(mode));
}

ControlScheme controlScheme(const engine::Profile* profile) {
    return static_cast<ControlScheme>(profile ? profile->getInt(keys::Controls) : 0);
}

void storeControlScheme(engine::Profile& profile, ControlScheme scheme) {
    profile.setInt(keys::Controls, static_cast<int>(scheme));
}

} // namespace game
