// RotationForBaseSurano: turns its object about its own vertical axis, half a degree a frame.
#pragma once

#include "engine/core/component.hpp"

namespace game {

// A showroom turntable: the turning speed follows the frame rate.
class RotationForBaseSurano : public engine::Component {
public:
    static constexpr float degreesPerFrame = 0.5f;
    void update() override;
};

} // namespace game
