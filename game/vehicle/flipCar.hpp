// flipCar: rights a car that has lain tipped over and nearly still for more than three seconds.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class flipCar : public engine::Component {
public:
    engine::RigidBody* rb = nullptr;
    float lasttimeChecked = 0.0f; // game time at which the car was last upright or moving

    // In start so that the body's rigid body is found whatever order the car builder adds components in.
    void start() override;
    void update() override;
};

} // namespace game
