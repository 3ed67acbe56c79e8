// ChangeColor: a chime on the track: the player's car passing plays the sound on this object.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class ChangeColor : public engine::Component {
public:
    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
