// checRotate: turns its object about its own z axis, 20 degrees a second of game time.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class checRotate : public engine::Component {
public:
    static constexpr float degreesPerSecond = 20.0f;
    void update() override;
};

} // namespace game
