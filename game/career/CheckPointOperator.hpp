// CheckPointOperator: a small ordered-checkpoint counter in the career scene; nothing reads its counts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class CheckPointOperator : public engine::Component {
public:
    std::int32_t checkPoint = -1;          // the last checkpoint counted
    std::vector<engine::Object*> Checkpoints;   // every active object tagged "CheckpointLvl", each frame
    engine::Object* lastCheckpoint = nullptr;   // the one named "00"; an entry counted sets it until then
    std::int32_t CheckpointCount = 0;
    std::int32_t nextCheckPoint = 0;
    float timeEntered = 0.0f; // game seconds of the last count
    std::int32_t lap = 0;

    void update() override;
    // Counts an entering "playercar" whose object name is the expected number; a name that is not a whole
    // number counts nothing.
    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
