// avoidDetector: contact with other cars sets the side and the end time of the steer-away.
#include "game/ai/avoidDetector.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

namespace {

bool isCar(const engine::Contact& contact) {
    return contact.other && contact.other->tag == "car";
}

// The other car is judged by its body's origin, not by the collider piece that touched.
const engine::Object& otherBodyObject(const engine::Contact& contact) {
    if (auto* collider = dynamic_cast<engine::Collider*>(contact.otherCollider))
        if (engine::RigidBody* body = collider->attachedRigidBody()) return body->object();
    return *contact.other;
}

} // namespace

void avoidDetector::onCollisionStay(const engine::Contact& contact) {
    if (!isCar(contact)) return;
    avoidTime = static_cast<float>(time().time) + avoidLenght;
    glm::vec3 p = transform().inverseTransformPoint(otherBodyObject(contact).transform.position());
    // A car straight ahead (angle 0) counts as on the right, so the car steers left.
    float side = std::atan2(p.x, p.z) >= 0.0f ? 1.0f : -1.0f;
    avoidPath = -wanderDistance * side;
}

void avoidDetector::onCollisionExit(const engine::Contact& contact) {
    if (!isCar(contact)) return;
    avoidTime = 0.0f;
}

} // namespace game
