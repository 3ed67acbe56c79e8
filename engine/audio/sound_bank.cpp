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
    return once(hum, [this] { return synth::engineHum(detail); });
}
const SoundBank::Clip& SoundBank::tyreSqueal() {
    return once(squeal, [this] { return synth::tyreSqueal(detail); });
}
const SoundBank::Clip& SoundBank::chime() {
    return once(ding, [this] { return synth::chime(detail); });
}

const SoundBank::Clip& SoundBank::music(int index) {
    const int i = ((index % synth::MusicLoopCount) + synth::MusicLoopCount) % synth::MusicLoopCount;
    return once(songs[i], [this, i] { return synth::musicLoop(i, detail); });
}

} // namespace engine
