// openMultiplayer: the gate's keys each frame, and its panels on the online button.
#include "game/garage/openMultiplayer.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void openMultiplayer::update() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    const std::int32_t rp = profile->getInt(keys::rp);
    // Points at the threshold count as enough: the last word of the two rules is the one written, once, so
    // an unchanged gate costs the profile file nothing frame after frame.
    profile->setInt(keys::notenough, rp >= openMulti ? 2 : 1);
    if (rp >= openMulti) show(overLapPanel, false);
}

void openMultiplayer::OpenMultiplayer() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    const std::int32_t rp = profile->getInt(keys::rp);
    const std::int32_t notenough = profile->getInt(keys::notenough);
    if (rp <= openMulti && notenough == 1) show(notEnoughPanel, true);
    if (rp >= openMulti && notenough == 2) {
        show(notEnoughPanel, false);
        show(overLapPanel, false);
    }
}

void openMultiplayer::closePanel() {
    show(notEnoughPanel, false);
}

bool openMultiplayer::isOpen() const {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    return profile && profile->getInt(keys::notenough) == 2;
}

} // namespace game
