// ApplyBrakes: a brake zone on a track that brakes the player's car hard while it is inside at speed.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace game {

class Drive;

class ApplyBrakes : public engine::Component {
public:
    Drive* ds = nullptr; // the player's car, refreshed every frame from the race monitor

    void update() override;
    void onTriggerStay(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

    // At or above this speed measure the zone brakes.
    static constexpr float brakeSpeed = 50.0f;

private:
    float steerAxis() const;

    engine::LogThrottle brakeLine; // "Triggerd" comes every physics step inside the zone
};

} // namespace game
