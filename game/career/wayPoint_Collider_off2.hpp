// wayPoint_Collider_off2: switches the route markers tagged "second" off, hides their two cubes and shows
// the finish images.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class wayPoint_Collider_off2 : public engine::Component {
public:
    std::string tag = "second";
    std::vector<engine::Object*> gameObjects; // the markers last found
    engine::Object* cubeCollider1 = nullptr;
    engine::Object* cubeCollider2 = nullptr;
    engine::Object* FinishImage = nullptr;
    engine::Object* FinishImage2 = nullptr;

    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
