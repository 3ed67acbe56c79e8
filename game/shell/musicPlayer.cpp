// musicPlayer: one player for the whole run; it restarts its song whenever it stops.
#include "game/shell/musicPlayer.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

void musicPlayer::awake() {
    for (musicPlayer* other : scene().findObjectsOfType<musicPlayer>(true))
        if (other != this && !other->object().isDestroyed()) {
            // Switched off at once, so that nothing on it starts or plays before it is gone.
            object().setActive(false);
            object().destroy();
            return;
        }
    engine::Object* root = &object();
    while (root->parent()) root = root->parent();
    runtime().keepAcrossLoads(*root);
}

void musicPlayer::update() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source) return;
    if (isSceneLoaded(runtime(), SceneId::LowPolyCity) && Index >= 0 &&
        static_cast<std::size_t>(Index) < audioClips.size())
        source->setClip(audioClips[static_cast<std::size_t>(Index)]);
    if (!source->isPlaying()) source->play();
    if (playSoundbool) playSound();
}

void musicPlayer::playSound() {
    if (audioSource) audioSource->play();
    playSoundbool = false;
}

} // namespace game
