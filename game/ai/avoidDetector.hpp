// avoidDetector: while the car body touches another car, which way and until when its AI steers away.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class avoidDetector : public engine::Component {
public:
    float avoidPath = 0.0f; // negative steers left, positive right (a scale on the tracker's right axis)
    float avoidTime = 0.0f; // the AI avoids while the game clock is before this
    float wanderDistance = 1.0f;
    float avoidLenght = 1.0f; // seconds beyond the last contact step

    void onCollisionStay(const engine::Contact& contact) override;
    void onCollisionExit(const engine::Contact& contact) override;
};

} // namespace game
