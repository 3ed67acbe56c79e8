// CheckPointMonitor: the career level's shared flags and driving controls (the level run joins later).
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "game/shared/race_flags.hpp"

namespace game {

class CheckPointMonitor : public engine::Component {
public:
    // Shared across scenes: true while a career level runs; read by the player controller.
    static inline bool& racing = careerFlags.racing;
    static inline std::int32_t& totallaps = careerFlags.totallaps;

    // The career scene's on-screen driving controls (note the capitalised names of this scene's set).
    engine::Object* Left = nullptr;
    engine::Object* Right = nullptr;
    engine::Object* Accel = nullptr;
    engine::Object* Brake = nullptr;
    engine::Object* HandBrake = nullptr;
    engine::Object* RightForAuto = nullptr;
    engine::Object* controlPanel = nullptr; // the control-scheme panel

    // ---- The level run (start points, timer, pass and fail) is added here by the career work. ----
};

} // namespace game
