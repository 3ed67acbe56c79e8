// antiRoll: moves the body's centre of mass to a marker and pushes each axle by the difference of its wheels'
// travel.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class RigidBody;
class WheelCollider;
} // namespace engine

namespace game {

class antiRoll : public engine::Component {
public:
    engine::Object* centerOfMassCube = nullptr; // its local position becomes the centre of mass
    float AntiRoll = 5000.0f;                   // force per unit of travel difference
    engine::WheelCollider* wheelLeftFront = nullptr;
    engine::WheelCollider* wheelRightFront = nullptr;
    engine::WheelCollider* wheelLeftBack = nullptr;
    engine::WheelCollider* wheelRightBack = nullptr;
    engine::RigidBody* rb = nullptr;

    // In start because the car builder sets the marker after adding the component.
    void start() override;
    void fixedUpdate() override;

    // Suspension travel of a wheel: 0 fully compressed, 1 fully extended (also when it has no ground
    // contact).
    static float travel(const engine::WheelCollider& wheel);

private:
    void applyAxle(engine::WheelCollider* left, engine::WheelCollider* right);
};

} // namespace game
