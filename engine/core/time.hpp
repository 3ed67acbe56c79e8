// The game clock: scaled and unscaled time, frame and fixed-step lengths, time scale.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double time = 0.0;         // scaled game time since the run started; stops at time scale 0
    double unscaledTime = 0.0; // wall time of the loop, never scaled
    double fixedTime = 0.0;    // game time of the last fixed step
    float deltaTime = 0.0f;    // scaled length of this frame (of the fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.01f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long hitch does not turn into hundreds of fixed steps
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
