// NetworkedProgress: on an online car's root. The owner tells the room each checkpoint its car passes, with
// the race time of the pass; every other client's copy takes those figures instead of counting the
// triggers it happens to cross, so every client ranks every car by the same numbers.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine::net {
class NetworkView;
}

namespace game {

class checkpointManager;

class NetworkedProgress : public engine::Component {
public:
    void start() override;
    void update() override;

private:
    void heard(std::int32_t lap, std::int32_t checkPoint, float raceTime);
    engine::net::NetworkView* view = nullptr;
    checkpointManager* counter = nullptr;
    std::int32_t sentLap = 0;
    std::int32_t sentCheckPoint = -1;
};

} // namespace game
