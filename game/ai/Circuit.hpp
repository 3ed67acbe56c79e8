// Circuit: the closed loop of waypoint objects that the computer drivers follow, in driving order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class Circuit : public engine::Component {
public:
    // The last waypoint is followed by the first.
    std::vector<engine::Object*> waypoints;
    // Moves the waypoints onto their final line when the circuit first starts (set by whoever built the
    // loop): working out a racing line is costly, and a circuit kept hidden all race never needs one.
    std::function<void()> layLine;

    void start() override {
        if (!layLine) return;
        const std::function<void()> lay = std::move(layLine);
        layLine = nullptr;
        lay();
    }
};

} // namespace game
