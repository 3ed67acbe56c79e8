// Completion1: the sign's own renderer and sound answer the player's car.
#include "game/career/Completion1.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/career/track_triggers.hpp"

namespace game {

void Completion1::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByPlayer(contact)) return;
    if (auto* sprite = getComponent<engine::MeshRenderer>()) sprite->setSharedMaterial(threePercent);
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

} // namespace game
