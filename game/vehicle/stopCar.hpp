// stopCar: an on-screen button that stops the player's car dead when pressed.
#pragma once

#include "engine/ui/ui_behaviour.hpp"

namespace game {

class Drive;

// The car it stops is the player's: the one car whose player driver is switched on, looked up at the press
// (no field names it, and the player's car is placed after the button exists).
class stopCar : public engine::UiBehaviour {
public:
    bool isRaycastTarget() const override { return true; }
    bool handlesPointers() const override { return true; }
    void pointerDown(const engine::UiPointerEvent& event) override;

    // The press itself: velocity to zero, angular velocity untouched.
    void stop();

private:
    Drive* ds = nullptr;
};

} // namespace game
