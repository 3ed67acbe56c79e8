// Collider: registers with the scene's physics world while enabled.
#include "engine/physics/collider.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/body_builder.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

// Ties a collider's life to the scene's PhysicsWorld: awake looks the world up, enabling queues
// the collider, disabling or destroying removes it, and after detachWorld these last three do
// nothing.
Collider::Collider() : impl(std::make_unique<ColliderState>()) {}
Collider::~Collider() = default;

RigidBody* Collider::attachedRigidBody() const {
    // Once attached, the stored body is the answer, null included; until then the object hierarchy
    // is searched.
    if (impl->attached) return impl->body;
    return owningBody(object());
}

void Collider::awake() {
    world = &scene().system<PhysicsWorld>();
}
void Collider::onEnable() {
    if (world) world->enqueue(*this);
}
void Collider::onDisable() {
    if (world) world->remove(*this);
}
void Collider::onDestroy() {
    if (world) world->remove(*this);
}
void Collider::detachWorld() {
    world = nullptr;
}

} // namespace engine
