// checkpointManager: one car's checkpoint and lap counter, fed by the numbered trigger volumes it crosses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

// A decimal integer and nothing else ("00" reads 0); anything else is not a checkpoint number.
bool parseCheckpointNumber(std::string_view name, int& n);

class checkpointManager : public engine::Component {
public:
    // Read directly by the leaderboard name tag, the race and career monitors and both controllers.
    std::int32_t lap = 0;
    std::int32_t checkPoint = -1;
    std::int32_t checkPointCount = 0;
    std::int32_t nextCheckPoint = 0;
    float timeEntered = 0.0f;
    engine::Object* lastCp = nullptr; // respawn point
    std::vector<engine::Object*> cps;

    void update() override;
    void onTriggerEnter(const engine::Contact& contact) override;

private:
    GameModeReader modeReader;
};

} // namespace game
