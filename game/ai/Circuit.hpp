// Circuit: the closed loop of waypoint objects that the computer drivers follow, in driving order.
#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace game {

class Circuit : public engine::Component {
public:
    // The last waypoint is followed by the first.
    std::vector<engine::Object*> waypoints;
};

} // namespace game
