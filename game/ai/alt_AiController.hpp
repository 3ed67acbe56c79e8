// alt_AiController: moves its object along a circuit's waypoints at a constant speed, without physics.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace game {

class Circuit;

class alt_AiController : public engine::Component {
public:
    Circuit* circuit = nullptr; // must be set by the scene
    glm::vec3 target{0.0f};     // the waypoint being approached
    std::int32_t currentWp = 0;
    float speed = 20.0f;   // units per second
    float accuracy = 3.5f; // distance at which a waypoint counts as reached
    float rotSpeed = 1.0f; // kept for the scene data; the follower turns at once

    void start() override;
    void update() override;

private:
    bool hasWaypoints() const;
};

} // namespace game
