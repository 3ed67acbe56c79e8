// checRotate: 20 degrees a second about the object's own z axis, in scaled game time.
#include "game/garage/checRotate.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void checRotate::update() {
    engine::Transform& t = transform();
    const float degrees = degreesPerSecond * time().deltaTime;
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

} // namespace game
