// CalculateSpeed: shows the speed of the player's own car in km/h in the race screen's "speed" text.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class RigidBody;
class Text;
} // namespace engine

namespace game {

class CalculateSpeed : public engine::Component {
public:
    engine::RigidBody* rb = nullptr;   // the car body's, found on creation
    engine::Text* speedText = nullptr; // the text of the object named "speed", found on creation
    float speed = 0.0f;                // the last value shown, km/h

    void start() override;
    void update() override;

    // The number shown for a speed in km/h: the nearest whole number, halves to the even neighbour.
    static float roundSpeed(float kmh);

private:
    bool runsHere() const;
    bool ownedHere() const;
    void show();

    int shown = -1; // the whole number now in the text, to rewrite it only when it changes
};

} // namespace game
