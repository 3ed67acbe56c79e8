// The autopilot: handing the player's car between the player controller and the computer driver.
#include "game/race/autopilot.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"

namespace game {

void setAutopilot(engine::Object& carRoot, bool on) {
    auto* ai = carRoot.getComponent<AiController>();
    auto* pc = carRoot.getComponent<playerController>();
    if (!ai || !pc) return;
    if (on == autopilotOn(carRoot)) return;
    pc->setEnabled(!on);
    ai->setEnabled(on);
    if (on)
        ai->takeOverHere();
    else
        pc->lasttimemoving = static_cast<float>(pc->time().time); // no respawn for the moment of handover
}

bool autopilotOn(const engine::Object& carRoot) {
    const auto* ai = carRoot.getComponent<AiController>();
    const auto* pc = carRoot.getComponent<playerController>();
    return ai && ai->enabled() && !(pc && pc->enabled());
}

} // namespace game
