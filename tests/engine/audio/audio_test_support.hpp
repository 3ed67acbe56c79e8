// Shared pieces of the sound tests: a clip of known length and a runtime with one empty scene.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/runtime.hpp"

namespace audiotest {

// Half a second of a quiet tone at 1 kHz sample rate: a short, exact length.
inline std::shared_ptr<const engine::AudioClip> halfSecondClip() {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "beep";
    c->sampleRate = 1000;
    c->samples.assign(500, 1000);
    return c;
}

struct Stage {
    engine::Runtime rt;
    Stage() {
        rt.sceneList().add(0, "Test", [](engine::Scene&) {});
        rt.sceneList().add(1, "Other", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
    }
    engine::Scene& scene() { return *rt.activeScene(); }
    // Runs frames of 1/20 s until `seconds` of game time have passed.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 20.0 + 0.5); i < n; ++i) rt.frame(0.05f);
    }
};

} // namespace audiotest
