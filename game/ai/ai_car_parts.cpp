// The computer-driver parts of the car template.
#include "game/ai/ai_car_parts.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/ai/AiController.hpp"
#include "game/ai/avoidDetector.hpp"

namespace game {

AiController& addComputerDriver(engine::Object& root, engine::Object& body) {
    // Tested before anything is added, so a repeated call leaves no second detector or marker on
    // the body.
    if (auto* existing = root.getComponent<AiController>()) return *existing;
    body.addComponent<avoidDetector>();
    engine::Object& marker = body.scene().createObject("ForAi", &body);
    // Stays hidden until the driver's start, which shows it through ForAi.
    marker.setActive(false);
    auto& ai = root.addDisabledComponent<AiController>();
    ai.ForAi = &marker;
    return ai;
}

} // namespace game
