// flipCar: the stuck-on-its-roof clock and the lift-and-turn that rights the car.
#include "game/vehicle/flipCar.hpp"

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

namespace {
constexpr float kUprightY = 0.5f; // up axis within 60 degrees of world up
constexpr float kStillSpeed = 1.0f;
constexpr float kWaitSeconds = 3.0f;
} // namespace

void flipCar::start() {
    rb = getComponent<engine::RigidBody>();
}

void flipCar::update() {
    engine::Transform& t = transform();
    const float now = static_cast<float>(time().time);
    // The speed matters only for a car tilted past the limit: most frames need just the up axis.
    if (t.up().y > kUprightY || (rb && glm::length(rb->velocity()) > kStillSpeed)) lasttimeChecked = now;
    if (now > lasttimeChecked + kWaitSeconds) {
        // Heading and pitch are kept; only the roll goes. Repeats every frame until the car counts as
        // upright.
        t.setPosition(t.position() + glm::vec3(0.0f, 1.0f, 0.0f));
        t.setRotation(engine::Transform::lookRotation(t.forward(), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

} // namespace game
