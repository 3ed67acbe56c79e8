// RaceView: the race as the cars' own components see it (a brake zone needs the player's car). The race
// monitor is one; a scene without it has no race for them.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class RaceView : public engine::Component {
public:
    engine::Object* pCar = nullptr; // the player's car (root object) on this device
};

} // namespace game
