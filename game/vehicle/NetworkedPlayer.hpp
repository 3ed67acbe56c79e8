// NetworkedPlayer: on an online car's root: remembers the local player's own networked car, and shows every
// other client's car as its owner has it: a name tag, and a body that follows the owner's poses.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/template_registry.hpp"

namespace engine {
class MeshRenderer;
class RigidBody;
} // namespace engine

namespace game {

class NetworkedPlayer : public engine::Component {
public:
    // The local player's own networked car root; null again once that car is gone.
    static inline engine::Object* localPlayerInstance = nullptr;

    engine::ObjectTemplate playerNameTemplate; // the name-tag template
    engine::RigidBody* rb = nullptr;           // the car body's
    engine::MeshRenderer* carMesh = nullptr;   // the body's renderer, for the tag's on-screen test

    // The copy's identity is there already (its network view comes first), so this knows whose car it is.
    void awake() override;
    // The tag of another client's car, once the car builder has filled the fields.
    void start() override;
    void onDestroy() override;

private:
    engine::Object* tag = nullptr; // the tag made for another client's car: it goes with the car
};

} // namespace game
