// CheckPointOperator: gathering the level's checkpoints each frame and counting entries in order.
#include "game/career/CheckPointOperator.hpp"

#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/race/checkpointManager.hpp"

namespace game {

void CheckPointOperator::update() {
    // Rebuilt every frame, so the count follows checkpoints as they appear or go.
    Checkpoints.clear();
    scene().findAllWithTag("CheckpointLvl", Checkpoints);
    CheckpointCount = static_cast<std::int32_t>(Checkpoints.size());
    for (engine::Object* cp : Checkpoints)
        if (cp && std::string_view(cp->name) == "00") {
            lastCheckpoint = cp;
            break;
        }
}

void CheckPointOperator::onTriggerEnter(const engine::Contact& contact) {
    engine::Object* entering = contact.other;
    if (!entering || entering->tag != "playercar") return;
    int k = 0;
    // An entry out of turn is ignored and leaves the expected number unchanged.
    if (!parseCheckpointNumber(entering->name, k) || k != nextCheckPoint) return;
    lastCheckpoint = entering;
    checkPoint = k;
    timeEntered = static_cast<float>(time().time);
    // Counted on entering number 0, so the very first entry already makes it lap 1.
    if (k == 0) ++lap;
    // With 4 checkpoints, 2 leads to 3 and 3 wraps to 0.
    nextCheckPoint = k + 1 < CheckpointCount ? k + 1 : 0;
}

} // namespace game
