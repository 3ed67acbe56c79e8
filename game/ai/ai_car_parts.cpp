// The computer-driver parts of the car template.
#include "game/ai/ai_car_parts.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/ai/AiController.hpp"
#include "game/ai/avoidDetector.hpp"
#include "game/scenes/car_template.hpp"

namespace game {

AiController& addComputerDriver(const CarParts& parts) {
    // Every template already carries one; a second call hands back the same driver.
    if (auto* existing = parts.root->getComponent<AiController>()) return *existing;
    parts.body->addComponent<avoidDetector>();
    engine::Object& marker = parts.body->scene().createObject("ForAi", parts.body);
    marker.setActive(false);
    auto& ai = parts.root->addDisabledComponent<AiController>();
    ai.ForAi = &marker;
    return ai;
}

} // namespace game
