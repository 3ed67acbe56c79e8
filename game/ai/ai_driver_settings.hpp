// The computer driver's tuning as a track's content gives it: what the circuit leaves to the scene.
#pragma once

#include <optional>

namespace game {

class AiController;

// Any field left out keeps the driver's own default.
struct AiDriverSettings {
    std::optional<float> steeringSensitivity; // steer input (-1 to 1) per degree of target angle
    std::optional<float> accelSensitivity;    // throttle ceiling (0 to 1) in sharp bends at speed
    std::optional<float> brakeSensitivity;    // how much the bend brake grows with speed over top speed
    std::optional<float> lookAhead;           // metres the tracker may run ahead of the car

    void applyTo(AiController& driver) const;
};

} // namespace game
