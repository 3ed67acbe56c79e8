// wayPoint_Collider_off1: switches the route markers tagged "first" off and hides their two cubes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class wayPoint_Collider_off1 : public engine::Component {
public:
    std::string tag = "first";
    std::vector<engine::Object*> firstObjects; // the markers last found
    engine::Object* collidersCubes1 = nullptr;
    engine::Object* colliderCubes2 = nullptr;

    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
