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
    // A bank for a run without sound (headless, or no device) makes each clip's length only.
    explicit SoundBank(synth::Detail detail = synth::Detail::Samples) : detail(detail) {}

    const Clip& engineHum();
    const Clip& tyreSqueal();
    const Clip& chime();
    const Clip& music(int index); // wrapped into 0..MusicLoopCount-1
    static constexpr int musicCount() { return synth::MusicLoopCount; }

private:
    synth::Detail detail;
    Clip hum, squeal, ding;
    std::array<Clip, synth::MusicLoopCount> songs;
};

} // namespace engine
