// The physics module's private bookkeeping: Bullet objects behind the world, bodies and colliders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/offset_box.hpp"
#include "engine/physics/static_grid.hpp"

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;

// What a btCollisionObject's user index says its user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Collision groups: static things never test against each other.
inline constexpr int kGroupMoving = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kMaskMoving = btBroadphaseProxy::AllFilter;
inline constexpr int kMaskStatic = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // its own Bullet object: static colliders and every trigger
    RigidBody* body = nullptr;                 // the body it is part of or follows (triggers)
    int childIndex = -1;                       // index in the body's compound
    btTransform offset;                        // from the body's centre-of-mass frame (triggers)
    std::uint32_t serial = 0;                  // creation order in the world, for a stable report order
    std::size_t pendingSlot = 0;               // its place in the world's pending list while pending
    bool attached = false;
    bool pending = false;
};

struct RigidBodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder; // for a body with no solid collider
    std::unique_ptr<btCollisionShape> single;      // one collider with its offset baked in (see buildBody)
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders; // index = compound child
    std::vector<Collider*> triggers;
    std::vector<WheelCollider*> wheels;
    int groundedWheels = 0;
    bool inWorld = false;
    bool pending = false;
    // Pose written to the transform after the last step, to notice code moving the object.
    glm::vec3 writtenLocalPosition{0.0f};
    glm::quat writtenLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenParentPosition{0.0f};
    glm::quat writtenParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities going into the last step: what a contact report calls the speed of impact.
    glm::vec3 impactVelocity{0.0f};
    glm::vec3 impactAngularVelocity{0.0f};
    glm::vec3 impactCenter{0.0f};
    // Set before the Bullet body exists.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    bool sleepRequested = false;
};

// The Bullet body or collider an object stands for.
RigidBody* bodyOf(const btCollisionObject* o);
Collider* colliderOf(const btCollisionObject* o, int childIndex);

// Keeps two parts of one body (its compound and its triggers) from ever pairing.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms (4.4 MB, every page written at
// start-up). A 16-car race needs about 110 at most; past the pools Bullet takes memory from the heap, so a
// larger crowd (a 32-car grid) costs a little speed, never a result. Every page of a bigger pool is a fault
// at start.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

struct PhysicsWorldState {
    btDefaultCollisionConfiguration config{collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OffsetBoxDispatch offsetBoxes;
    PairFilter filter;
    ContactTracker contacts;
    std::vector<RigidBody*> bodies;   // built bodies
    std::vector<Collider*> colliders; // colliders with an own Bullet object (static ones and triggers)
    std::vector<WheelCollider*> wheels;
    std::vector<RigidBody*> pendingBodies;
    std::vector<Collider*> pendingColliders; // in queueing order; a collider removed before the flush leaves null
    std::vector<WheelCollider*> pendingWheels;
    // Ray candidates outside Bullet's tree: the static colliders filed in a grid, the rest listed. Rebuilt
    // when collidersVersion (bumped whenever `colliders` changes) has moved on from rayVersion.
    StaticGrid staticGrid;
    std::vector<const btCollisionObject*> movingColliders; // triggers riding on bodies
    struct HeldBounds {
        btVector3 lo, hi;
        const btCollisionObject* object;
        const RigidBody* body;
    };
    std::vector<HeldBounds> bodyBounds; // in `bodies` order, while bodyBoundsHeld
    bool bodyBoundsHeld = false;
    std::uint64_t collidersVersion = 0;
    std::uint64_t rayVersion = ~std::uint64_t{0};
    std::uint64_t steps = 0;
    std::uint32_t nextSerial = 1;
    bool anyPending = false;
};

} // namespace engine
