// alt_AiController: the physics-free waypoint follower.
#include "game/ai/alt_AiController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "game/ai/Circuit.hpp"

namespace game {

// Without a circuit or waypoints the follower stands still instead of reading past an empty list.
bool alt_AiController::hasWaypoints() const {
    return circuit && !circuit->waypoints.empty();
}

void alt_AiController::start() {
    if (!hasWaypoints()) return;
    if (currentWp < 0 || currentWp >= static_cast<std::int32_t>(circuit->waypoints.size())) currentWp = 0;
    target = circuit->waypoints[currentWp]->transform.position();
}

void alt_AiController::update() {
    if (!hasWaypoints()) return;
    engine::Transform& t = transform();
    float d = glm::distance(t.position(), target);
    t.lookAt(target);
    t.setPosition(t.position() + t.forward() * (speed * time().deltaTime));
    if (d < accuracy) {
        ++currentWp;
        if (currentWp >= static_cast<std::int32_t>(circuit->waypoints.size())) currentWp = 0;
        target = circuit->waypoints[currentWp]->transform.position();
    }
}

} // namespace game
