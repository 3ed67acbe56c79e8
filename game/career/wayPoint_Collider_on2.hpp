// wayPoint_Collider_on2: switches the route markers tagged "second" on and shows their two cubes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class wayPoint_Collider_on2 : public engine::Component {
public:
    std::vector<engine::Object*> gameobjects; // the markers last found
    engine::Object* cubeCollider1 = nullptr;
    engine::Object* cubeCollider2 = nullptr;
    std::string tag = "second";

    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
