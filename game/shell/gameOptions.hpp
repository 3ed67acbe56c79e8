// GameOptions: what the options panel sets (volumes, fullscreen, bindings, interstitials), stored in the
// profile.
#pragma once

#include <optional>

#include "engine/input/input_bindings.hpp"

namespace engine {
class Log;
class Profile;
class Runtime;
} // namespace engine

namespace game {

struct GameOptions {
    float musicVolume = 1.0f;       // 0 to 1: the music's share of its full volume
    float effectsVolume = 1.0f;     // 0 to 1: every other sound's
    std::optional<bool> fullscreen; // unset until chosen: the window stays as the command line made it
    engine::InputBindings bindings = engine::InputBindings::defaults(); // keys and pad buttons per action
    bool interstitials = true; // videos after races and levels; the rewarded ones stay either way
};

// The stored options; a stored binding line that cannot be read keeps the defaults, with a log line.
GameOptions readOptions(const engine::Profile* profile, engine::Log* log = nullptr);
void storeOptions(engine::Profile& profile, const GameOptions& options);

// Hands them to the sound device, the input and the displays, whichever the runtime has.
void applyOptions(engine::Runtime& runtime, const GameOptions& options);

} // namespace game
