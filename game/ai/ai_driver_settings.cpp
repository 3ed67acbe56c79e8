// Handing a track's tuning to a computer driver.
#include "game/ai/ai_driver_settings.hpp"

#include "game/ai/AiController.hpp"

namespace game {

void AiDriverSettings::applyTo(AiController& driver) const {
    if (steeringSensitivity) driver.steeringSensitivity = *steeringSensitivity;
    if (accelSensitivity) driver.accelSensitivity = *accelSensitivity;
    if (brakeSensitivity) driver.brakeSensitivity = *brakeSensitivity;
    if (lookAhead) driver.lookAhead = *lookAhead;
}

} // namespace game
