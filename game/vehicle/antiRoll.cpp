// antiRoll: centre of mass from the marker, and the per-axle push from the wheels' travel difference.
#include "game/vehicle/antiRoll.hpp"

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace game {

void antiRoll::start() {
    rb = getComponent<engine::RigidBody>();
    if (rb && centerOfMassCube) rb->setCenterOfMass(centerOfMassCube->transform.localPosition());
}

float antiRoll::travel(const engine::WheelCollider& wheel) {
    engine::WheelHit hit;
    if (!wheel.getGroundHit(hit)) return 1.0f;
    const glm::vec3 p = wheel.transform().inverseTransformPoint(hit.point);
    return (-p.y - wheel.radius) / wheel.suspensionDistance;
}

void antiRoll::applyAxle(engine::WheelCollider* left, engine::WheelCollider* right) {
    if (!left || !right) return;
    const bool leftGrounded = left->isGrounded();
    const bool rightGrounded = right->isGrounded();
    const float force = (travel(*left) - travel(*right)) * AntiRoll;
    // The same sign on both sides: the axle is pushed down (or lifted) as a whole, never twisted.
    const auto push = [&](const engine::WheelCollider& wheel) {
        const engine::Transform& t = wheel.transform();
        rb->addForceAtPosition(t.up() * -force, t.position());
    };
    if (leftGrounded) push(*left);
    if (rightGrounded) push(*right);
}

void antiRoll::fixedUpdate() {
    if (!rb) return;
    applyAxle(wheelLeftFront, wheelRightFront);
    applyAxle(wheelLeftBack, wheelRightBack);
}

} // namespace game
