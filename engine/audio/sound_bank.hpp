// SoundBank: the synthesised clips, made once on first use and shared by every scene that plays them.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth.hpp"

namespace engine {

// Worth providing as a service (`runtime.provide<SoundBank>`): the music takes a moment to make,
// and scenes are built again on every load.
class SoundBank {
public:
    using Clip = std::shared_ptr<const AudioClip>;
    const Clip& engineHum();
    const Clip& tyreSqueal();
    const Clip& chime();
    const Clip& music(int index); // wrapped into 0..MusicLoopCount-1
    static constexpr int musicCount() { return synth::MusicLoopCount; }

private:
    Clip hum, squeal, ding;
    std::array<Clip, synth::MusicLoopCount> songs;
};

} // namespace engine
