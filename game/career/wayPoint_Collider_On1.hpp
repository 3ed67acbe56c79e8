// wayPoint_Collider_On1: switches the route markers tagged "first" on, and with each one its two cubes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class wayPoint_Collider_On1 : public engine::Component {
public:
    std::vector<engine::Object*> firstObjects; // the markers last found
    engine::Object* collidersCubes1 = nullptr;
    engine::Object* colliderCubes2 = nullptr;
    std::string tag = "first";

    // The cubes are shown once per marker found, so with no marker they stay as they were.
    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
