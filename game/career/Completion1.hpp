// Completion1: a progress sign: once the player's car passes, its sprite becomes `threePercent` and it
// chimes.
#pragma once

#include <memory>

#include "engine/core/component.hpp"

namespace engine {
class Material;
}

namespace game {

class Completion1 : public engine::Component {
public:
    // The sprite to show once passed: the look the sign's renderer takes.
    std::shared_ptr<engine::Material> threePercent;

    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
