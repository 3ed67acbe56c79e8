// SoundBank: the synthesised clips, made once on first use and shared by every scene that plays them.
#include "engine/audio/sound_bank.hpp"

namespace engine {

namespace {
template <class Make> const SoundBank::Clip& once(SoundBank::Clip& slot, Make make) {
    if (!slot) slot = std::make_shared<const AudioClip>(make());
    return slot;
}
} // namespace

const SoundBank::Clip& SoundBank::engineHum() {
    return once(hum, synth::engineHum);
}
const SoundBank::Clip& SoundBank::tyreSqueal() {
    return once(squeal, synth::tyreSqueal);
}
const SoundBank::Clip& SoundBank::chime() {
    return once(ding, synth::chime);
}

const SoundBank::Clip& SoundBank::music(int index) {
    const int i = ((index % synth::MusicLoopCount) + synth::MusicLoopCount) % synth::MusicLoopCount;
    return once(songs[i], [i] { return synth::musicLoop(i); });
}

} // namespace engine
