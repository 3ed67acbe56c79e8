// Collider: the base of every collision shape component; static unless a RigidBody sits on it or above it.
#pragma once

#include <memory>

#include "engine/core/component.hpp"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports enter/stay/exit and never pushes anything. Set before the first physics step.
    bool isTrigger = false;

    // The surface, set before the first physics step. Two touching surfaces meet with the geometric mean of
    // their values (as Box2D mixes friction), so two alike surfaces keep their own figure. A body takes the
    // surface of its first solid collider.
    float friction = 0.5f;   // Coulomb coefficient: sliding force per newton pressing the surfaces together
    float bounciness = 0.0f; // restitution, 0 to 1: share of the closing speed given back after a hit

    // The body this collider is part of (its own object's or the nearest parent's), null when static.
    RigidBody* attachedRigidBody() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics module: a new Bullet shape in the collider object's frame, sizes times `scale`,
    // with `offset` set to the shape's centre in that frame.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale, glm::vec3& offset) = 0;
    // Triangle meshes cannot move with a dynamic body.
    virtual bool isStaticOnly() const { return false; }
    ColliderState& physicsState() const { return *impl; }
    PhysicsWorld* physicsWorld() const { return world; }
    void detachWorld();

private:
    std::unique_ptr<ColliderState> impl;
    PhysicsWorld* world = nullptr;
};

} // namespace engine
