// ChangeColor: every entry of the player's car plays the chime again.
#include "game/career/ChangeColor.hpp"

#include "engine/audio/audio_source.hpp"
#include "game/career/track_triggers.hpp"

namespace game {

void ChangeColor::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByPlayer(contact)) return;
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

} // namespace game
