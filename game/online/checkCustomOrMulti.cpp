// checkCustomOrMulti: the game mode under "Multiplayer".
#include "game/online/checkCustomOrMulti.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

void checkCustomOrMulti::check(std::int32_t isMulti) {
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        storeGameMode(*profile, static_cast<GameMode>(isMulti));
}

} // namespace game
