// The control scheme stored under "Controls": how the player's touches and tilt drive the car.
#pragma once

#include <cstdint>

namespace engine {
class Profile;
}

namespace game {

// Any other stored number reads as itself and matches none of these.
enum class ControlScheme : std::int32_t {
    Arrows = 0,     // on-screen arrow buttons
    TiltAuto = 1,   // tilt steers, the throttle is automatic
    TiltManual = 2, // tilt steers, pedals on screen
};

// The stored scheme; arrows without a profile or before any choice, as a fresh install reads it.
ControlScheme controlScheme(const engine::Profile* profile);
void storeControlScheme(engine::Profile& profile, ControlScheme scheme);

} // namespace game
