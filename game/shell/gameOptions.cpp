// GameOptions: reading, storing and applying the options under the options panel's own keys.
#include "game/shell/gameOptions.hpp"

#include <algorithm>
#include <string>

#include "engine/app/displays.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/interstitial_option.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

// Moves the player's options between the profile, a GameOptions value and the engine's services.
// readOptions() builds the value, putting defaults where nothing usable is stored; storeOptions()
// writes it under the same keys, and applyOptions() hands it to audio, input and displays, passing
// over a service that is absent. Storing and applying are separate, so a caller that wants both
// must call both.
float volume(const engine::Profile& profile, std::string_view key) {
    // A stored 1.4 is read as 1 and -0.2 as 0; without the key the volume is full.
    return profile.hasKey(key) ? std::clamp(profile.getFloat(key), 0.0f, 1.0f) : 1.0f;
}

} // namespace

GameOptions readOptions(const engine::Profile* profile, engine::Log* log) {
    GameOptions o;
    if (!profile) return o;
    o.musicVolume = volume(*profile, keys::optionMusicVolume);
    o.effectsVolume = volume(*profile, keys::optionEffectsVolume);
    // Left without a value when nothing is stored, which is different from a stored "off".
    if (profile->hasKey(keys::optionFullscreen)) o.fullscreen = profile->getInt(keys::optionFullscreen) != 0;
    std::string error;
    engine::InputBindings b = engine::InputBindings::defaults();
    if (!engine::parseKeyBindings(profile->getStringRef(keys::optionKeyBindings), b, &error) ||
        !engine::parsePadBindings(profile->getStringRef(keys::optionPadBindings), b, &error)) {
        if (log)
            log->warning("options: the stored bindings cannot be read (" + error + "); using the defaults");
        // Resets keys and pad together: if the keys were read but the pad text fails, the keys go
        // back to the defaults too.
        b = engine::InputBindings::defaults();
    }
    o.bindings = b;
    o.interstitials = interstitialsOn(profile);
    return o;
}

void storeOptions(engine::Profile& profile, const GameOptions& o) {
    profile.setFloat(keys::optionMusicVolume, o.musicVolume);
    profile.setFloat(keys::optionEffectsVolume, o.effectsVolume);
    // An unset choice is not written, so it is still unset at the next read.
    if (o.fullscreen) profile.setInt(keys::optionFullscreen, *o.fullscreen ? 1 : 0);
    profile.setString(keys::optionKeyBindings, engine::formatKeyBindings(o.bindings));
    profile.setString(keys::optionPadBindings, engine::formatPadBindings(o.bindings));
    storeInterstitials(profile, o.interstitials);
}

void applyOptions(engine::Runtime& runtime, const GameOptions& o) {
    if (auto* audio = runtime.service<engine::AudioDevice>()) {
        audio->setGroupVolume(engine::SoundGroup::Music, o.musicVolume);
        audio->setGroupVolume(engine::SoundGroup::Effects, o.effectsVolume);
    }
    if (auto* input = runtime.service<engine::Input>()) input->setBindings(o.bindings);
    // With no choice made the window keeps the mode it has.
    if (auto* displays = runtime.service<engine::Displays>(); displays && o.fullscreen)
        displays->setFullscreen(*o.fullscreen);
}

} // namespace game
