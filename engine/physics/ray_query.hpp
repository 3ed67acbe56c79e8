// Ray queries against the Bullet world that skip one body and, unless asked, triggers.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class Collider;
class RigidBody;
struct PhysicsWorldState;

struct RayQueryResult {
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
};

// Closest hit from `from` to `to`; false when nothing is in the way.
bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RigidBody* ignore,
             bool hitTriggers, RayQueryResult& out);
// The same answer from the world's own candidate lists: a grid of the static colliders and the few moving
// objects, instead of a walk of Bullet's broadphase tree.
bool castRay(PhysicsWorldState& state, const btVector3& from, const btVector3& to, const RigidBody* ignore,
             bool hitTriggers, RayQueryResult& out);

// While the wheels cast, no body moves: their bounds are read once into a packed list that every wheel
// ray then walks, instead of following each body's pointers for every ray.
void holdBodyBounds(PhysicsWorldState& state);
void releaseBodyBounds(PhysicsWorldState& state);

} // namespace engine
