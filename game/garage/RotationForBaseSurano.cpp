// RotationForBaseSurano: half a degree about the object's own up axis each frame.
#include "game/garage/RotationForBaseSurano.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.hpp"

namespace game {

void RotationForBaseSurano::update() {
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degreesPerFrame), glm::vec3(0, 1, 0)));
}

} // namespace game
