// The waypoint loop drawn as thin bars from each waypoint to the next, for looking at a track's AI line.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Object;
}

namespace game {

class Circuit;

// Adds a child "CircuitDebug" to the circuit's object with one mesh of bars from each waypoint to the next
// and from the last back to the first, raised a little above the waypoints. Null (and nothing added) for
// fewer than two waypoints. The mesh is a snapshot: build it again after moving waypoints.
engine::Object* addCircuitDebugView(Circuit& circuit, float thickness = 0.15f,
                                    const glm::vec4& colour = glm::vec4(1.0f, 0.85f, 0.1f, 1.0f));

} // namespace game
